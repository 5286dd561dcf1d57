#pragma once
// The library's own small INI files (PORT.INI and the like). QSettings is no use here: it cannot
// read a section that holds a bare line ("[PORTA]" then "COM1", or "[PORTA] COM1" on one line)
// and it escapes backslashes and rewrites values in its own syntax.
//
// Sections and keys are found without regard to letter case and keep their order and spelling;
// values are kept verbatim (trimmed). A bare line written on its section's header ("[PORTA] COM1"),
// and a section's only bare line, are written back on the header: other programs read that line
// as it is. Lines starting with ";" or "#" are comments and are not written back. Files are UTF-8,
// written atomically and readable by their owner only.

#include <QList>
#include <QString>
#include <QStringList>

namespace zeran {

class IniFile
{
public:
    // False when the file is missing or unreadable (the content is then empty).
    bool load(const QString& path);
    bool save(const QString& path) const;
    void parse(const QString& text);
    QString toText() const;

    QStringList sections() const;
    bool hasSection(const QString& section) const;
    QString value(const QString& section, const QString& key,
                  const QString& fallback = QString()) const;
    bool contains(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // The lines of a section that are not key=value pairs.
    QStringList lines(const QString& section) const;
    void setLines(const QString& section, const QStringList& lines);
    // key -> value pairs of a section, in order.
    QList<std::pair<QString, QString>> entries(const QString& section) const;

private:
    struct Section
    {
        QString name;
        QList<std::pair<QString, QString>> entries;
        QStringList lines;
        bool firstLineOnHeader = false;
    };
    const Section* find(const QString& name) const;
    Section& findOrAdd(const QString& name);

    QList<Section> m_sections;
};

} // namespace zeran
