#include "vxa000modules.h"

#include "vxa000.h"

#include <QStandardItem>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <optional>

namespace {

const QString initSection = QStringLiteral("INIT");
const QString activeKey = QStringLiteral("ACTIVE");
const QString commentKey = QStringLiteral("Comment");

bool moduleIsActive(const GParams &moduleList, const QString &module)
{
    for (int i = 0; i < moduleList.Count(); ++i) {
        const GParam *entry = moduleList.Items(i);
        if (entry->Name == module && entry->Group == activeKey)
            return ListBoolean(entry->Value, true);
    }
    return true;
}

// The first key of the module's section that names a file group; empty when
// the module has none.
QString firstGroup(const GParams &moduleList, const QString &module)
{
    for (int i = 0; i < moduleList.Count(); ++i) {
        const GParam *entry = moduleList.Items(i);
        if (entry->Name == module && !IsModuleSettingKey(entry->Group))
            return entry->Group;
    }
    return QString();
}

// The values of the run of entries that starts at the first entry for which
// starts() holds and goes on while continues() holds; nullopt when no entry
// starts a run.
template <typename Starts, typename Continues>
std::optional<QString> joinedRun(const GParams &list, Starts starts, Continues continues)
{
    for (int i = 0; i < list.Count(); ++i) {
        if (!starts(*list.Items(i)))
            continue;
        QString text = list.Items(i)->Value.toString();
        for (int j = i + 1; j < list.Count() && continues(*list.Items(j)); ++j)
            text += list.Items(j)->Value.toString();
        return text;
    }
    return std::nullopt;
}

}  // namespace

QString ModuleOfItem(const QStandardItem *item)
{
    return item ? item->data(GModuleNameRole).toString() : QString();
}

bool IsModuleSettingKey(const QString &key)
{
    const QString upper = key.toUpper();
    return upper == QLatin1String("TEXTID") || upper == QLatin1String("ACTIVE");
}

void FillModuleList(QStandardItemModel &checkList, const GParams &moduleList,
                    const GParams &fileList, QTextDocument &commentPane, const GParams &messages)
{
    QString firstModule;
    bool haveFirst = false;
    for (int i = 0; i < moduleList.Count(); ++i) {
        const QString &module = moduleList.Items(i)->Name;
        if (i > 0 && module == moduleList.Items(i - 1)->Name)
            continue;
        if (module == initSection)
            continue;
        auto item = std::make_unique<QStandardItem>(MessageText(messages, module));
        item->setData(module, GModuleNameRole);
        item->setEditable(false);
        item->setCheckable(true);
        item->setCheckState(moduleIsActive(moduleList, module) ? Qt::Checked : Qt::Unchecked);
        checkList.appendRow(item.release());
        if (!haveFirst) {
            firstModule = module;
            haveFirst = true;
        }
    }
    if (haveFirst)
        ShowModuleComment(firstModule, moduleList, fileList, commentPane, messages);
    else
        commentPane.clear();
}

QString ModuleComment(const QString &module, const GParams &moduleList, const GParams &fileList,
                      const GParams &messages)
{
    const QString group = firstGroup(moduleList, module);
    if (group.isEmpty())
        return QString();

    // A message of the group's name wins over the file list's own text, so
    // the comment follows the program's language.
    const QString messageId = group + commentKey;
    const auto isMessage = [&](const GParam &m) { return m.Name == messageId; };
    if (const std::optional<QString> text = joinedRun(messages, isMessage, isMessage))
        return *text;

    const auto isComment = [&](const GParam &e) { return e.Name == group && e.Group == commentKey; };
    return joinedRun(fileList, isComment, isComment).value_or(QString());
}

void ShowModuleComment(const QString &module, const GParams &moduleList, const GParams &fileList,
                       QTextDocument &commentPane, const GParams &messages)
{
    commentPane.clear();
    QTextCursor cursor(&commentPane);
    cursor.insertText(ModuleComment(module, moduleList, fileList, messages));
}
