/*
 * Parses the text resource into a hash on the first lookup; later lookups read that same static
 * table.
 */
#include "ui/strings.hpp"

#include <QFile>
#include <QHash>

#include <array>

namespace ui {
namespace {

using Texts = std::array<QString, 2>;  // Russian, English

// strings.txt: one text a line, "ID<TAB>Russian<TAB>English", UTF-8; "#" starts a comment line.
QHash<int, Texts> loadTable()
{
    QHash<int, Texts> table;
    QFile file(QStringLiteral(":/strings.txt"));
    if (!file.open(QIODevice::ReadOnly)) return table;
    const QString all = QString::fromUtf8(file.readAll());
    for (const QString& line : all.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList fields = line.split(u'\t');
        bool ok = false;
        const int id = fields.front().toInt(&ok);
        // A line without a numeric ID and exactly three fields is skipped; if an ID repeats, the
        // later line wins.
        if (ok && fields.size() == 3) table.insert(id, {fields[1], fields[2]});
    }
    return table;
}

}  // namespace

QString tableText(core::TextId id, core::Language language)
{
    static const QHash<int, Texts> table = loadTable();
    // An absent ID gives a default pair of empty strings, so indexing it is still valid.
    return table.value(id)[language == core::Language::English ? 1 : 0];
}

}  // namespace ui
