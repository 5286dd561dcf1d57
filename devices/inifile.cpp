/*
 * Reads and writes the library's INI files as an ordered list of sections, each holding key=value
 * entries and bare lines. load reads the file as UTF-8 and hands the text to parse, and save
 * writes the text of toText through QSaveFile. Every lookup goes through find or findOrAdd, which
 * match names without regard to case and take the first match, so repeated headers merge into one
 * section. The setters add a missing section at the end.
 */
#include "devices/inifile.h"

#include <QFile>
#include <QSaveFile>

namespace zeran {

bool IniFile::load(const QString& path)
{
    m_sections.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Settings files are a few lines; a huge one is not ours.
    parse(QString::fromUtf8(file.read(1024 * 1024)));
    // Returns true even when the file was cut at 1 MiB; the rest of it is ignored.
    return true;
}

bool IniFile::save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner-only permissions go on the temporary file; commit moves it into place, so a failed
    // write leaves the old file as it was.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(toText().toUtf8());
    return file.commit();
}

void IniFile::parse(const QString& text)
{
    m_sections.clear();
    // Stays null until the first header; lines before any header go to a nameless section, created
    // only when such a line exists.
    Section* current = nullptr;
    const QStringList all = text.split(u'\n');
    for (const QString& raw : all) {
        QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        bool onHeader = false;
        if (line.startsWith(u'[')) {
            // "[PORTA] COM1" gives close 6, name "PORTA" and the remainder "COM1", which is then
            // parsed as a bare line of that section. "[]" makes the nameless section, and a line
            // with no "]" falls through as an entry or bare line of the current section.
            const qsizetype close = line.indexOf(u']');
            if (close > 0) {
                current = &findOrAdd(line.mid(1, close - 1).trimmed());
                line = line.mid(close + 1).trimmed();
                if (line.isEmpty())
                    continue;
                onHeader = true;
            }
        }
        if (!current)
            current = &findOrAdd(QString());
        // eq must be above 0, so "=x" has no key and is kept as a bare line. Repeated keys are all
        // appended; value() returns the first.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) {
            current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
        } else {
            // Set only when the header's remainder is the section's first bare line; a later
            // repeated header adding more lines leaves it false.
            if (onHeader && current->lines.isEmpty())
                current->firstLineOnHeader = true;
            current->lines.append(line);
        }
    }
}

QString IniFile::toText() const
{
    QString text;
    for (const Section& s : m_sections) {
        qsizetype firstLine = 0;
        // The nameless section gets no header only when nothing was written before it, so a
        // nameless section after others is written as "[]".
        if (!s.name.isEmpty() || !text.isEmpty()) {
            text += u'[' + s.name + u']';
            // A section's single bare line is written on its header ("[PORTA] X"), where other
            // programs read it, whichever way it was written before.
            if ((s.firstLineOnHeader || s.lines.size() == 1) && !s.lines.isEmpty())
                text += u' ' + s.lines.at(firstLine++);
            text += u'\n';
        }
        // Bare lines go before entries, so the original mix of entries and lines is not kept.
        for (qsizetype i = firstLine; i < s.lines.size(); ++i)
            text += s.lines.at(i) + u'\n';
        for (const auto& [key, value] : s.entries)
            text += key + u'=' + value + u'\n';
        text += u'\n';
    }
    return text;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

const IniFile::Section* IniFile::find(const QString& name) const
{
    for (const Section& s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

IniFile::Section& IniFile::findOrAdd(const QString& name)
{
    // Case-insensitive linear scan; the returned reference stays valid only until m_sections next
    // grows.
    for (Section& s : m_sections) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    m_sections.append(Section{name, {}, {}, false});
    return m_sections.last();
}

bool IniFile::hasSection(const QString& section) const
{
    return find(section) != nullptr;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    if (const Section* s = find(section)) {
        for (const auto& [k, v] : s->entries) {
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return v;
        }
    }
    return fallback;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    if (const Section* s = find(section)) {
        for (const auto& entry : s->entries) {
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& text)
{
    // One value, one line: a line break in a value would plant a key of its own.
    QString value = text;
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    Section& s = findOrAdd(section);
    // An existing key keeps its original spelling; only its value is replaced. For example, "a\nb"
    // is stored as "a b".
    for (auto& entry : s.entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value.trimmed();
            return;
        }
    }
    s.entries.append({key, value.trimmed()});
}

QStringList IniFile::lines(const QString& section) const
{
    const Section* s = find(section);
    return s ? s->lines : QStringList();
}

void IniFile::setLines(const QString& section, const QStringList& lines)
{
    // Replaces every bare line; firstLineOnHeader is left as it was, and a single line is still
    // written on the header.
    findOrAdd(section).lines = lines;
}

QList<std::pair<QString, QString>> IniFile::entries(const QString& section) const
{
    const Section* s = find(section);
    return s ? s->entries : QList<std::pair<QString, QString>>();
}

} // namespace zeran
