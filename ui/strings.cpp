#include "ui/strings.hpp"

#include <QFile>
#include <QHash>

namespace ui {
namespace {

// strings.txt: one entry a line, "ID<TAB>text", UTF-8; "#" starts a comment line.
QHash<int, QString> loadTable()
{
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/strings.txt"));
    if (!file.open(QIODevice::ReadOnly)) return table;
    const QString all = QString::fromUtf8(file.readAll());
    for (const QString& line : all.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (tab > 0 && ok) table.insert(id, line.mid(tab + 1));
    }
    return table;
}

}  // namespace

QString tableText(int id)
{
    static const QHash<int, QString> table = loadTable();
    return table.value(id);
}

}  // namespace ui
