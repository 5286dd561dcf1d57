#pragma once
// A prompter for benches that must open none: a refusal or error would end the measured path
// early and the figures would measure less than the whole of it. Any prompt ends the bench.

#include "host/core/dialogs.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace zeran::bench {

class FailOnPrompt : public Prompter
{
public:
    int message(const Prompt& p) override
    {
        std::fprintf(stderr, "unexpected prompt: %s\n", qPrintable(p.text));
        std::exit(1);
    }
    int execDialog(QDialog&, const Prompt& p) override { return message(p); }
    int execWindow(QDialog&, const Prompt& p) override { return message(p); }
    QString fileName(const FilePrompt&) override { return QString(); }
    bool printDialog(QPrinter&, QWidget*) override { return false; }
    std::optional<QString> text(const TextPrompt&) override { return std::nullopt; }
};

} // namespace zeran::bench
