#pragma once
// Typing into the library's real dialogs as an operator would: fields found by their object
// names, text typed key by key (so edits that transform what is typed do so), keys pressed where
// the focus would be.

#include <QString>
#include <Qt>
#include <initializer_list>
#include <source_location>
#include <utility>

class QWidget;

namespace zeran::test {

class ScriptedPrompter;

// Clears each named line edit under root and types its text into it.
void fillFields(QWidget& root, std::initializer_list<std::pair<QString, QString>> fields);
// Presses key in the named widget under root.
void pressKey(QWidget& root, const QString& objectName, Qt::Key key);

// Queues the answer to the release login (F_LoginLiberacaoPesagemDesossa): shows it, types
// login and that demo login's password, and presses key (Enter confirms, Esc cancels).
void answerReleaseLogin(ScriptedPrompter& prompts, const QString& login = "supervisor",
                        Qt::Key key = Qt::Key_Return,
                        std::source_location where = std::source_location::current());

} // namespace zeran::test
