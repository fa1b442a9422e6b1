#pragma once
// The module check list and its comment pane. The window shows the check
// list through a view over the model and the comment pane through a
// read-only text edit over the document, so this library needs no widget.
//
// Module list: the section "INIT" holds the program settings; every other
// section is a module whose key "ACTIVE" gives its initial check state,
// whose key "TEXTID" is ignored and whose other keys name its file groups.

#include "gparams.h"

#include <QString>
#include <Qt>

class QStandardItem;
class QStandardItemModel;
class QTextDocument;

// The item data role that holds an item's module name.
inline constexpr int GModuleNameRole = Qt::UserRole + 1;

// The module name of a check-list item; empty for a null item.
QString ModuleOfItem(const QStandardItem *item);

// True for the module-list keys that name no file group.
bool IsModuleSettingKey(const QString &key);

// Appends one checkable item per module section (each time the section
// changes from one entry to the next; "INIT" is skipped): its text is the
// module's message, or the module name when there is none; it is ticked
// unless the section's "ACTIVE" entry (exact case) is false. Then the pane
// shows the first item's comment; it is emptied when there is no item.
void FillModuleList(QStandardItemModel &checkList, const GParams &moduleList,
                    const GParams &fileList, QTextDocument &commentPane, const GParams &messages);

// The comment of the module's first file group: the "Comment" entries (exact
// case) of that group in the file list, joined without separator, or,
// when the messages have it, the run of messages named group + "Comment".
QString ModuleComment(const QString &module, const GParams &moduleList, const GParams &fileList,
                      const GParams &messages);
// Replaces the pane's text by the module's comment, as one paragraph.
void ShowModuleComment(const QString &module, const GParams &moduleList, const GParams &fileList,
                       QTextDocument &commentPane, const GParams &messages);
