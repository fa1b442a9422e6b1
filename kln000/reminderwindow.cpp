#include "reminderwindow.h"

#include "gmodalrunner.h"
#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/rtf/rtfreader.h"

#include <QHeaderView>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

GModalRunner<ReminderWindow> &runnerSlot()
{
    static GModalRunner<ReminderWindow> runner([](ReminderWindow &window) { window.exec(); });
    return runner;
}

QString itemText(const GParams &reminder, const QString &name)
{
    for (int i = 0; i < reminder.Count(); ++i) {
        const GParam *param = reminder.Items(i);
        if (param->Name == name)
            return param->Value.toString();
    }
    return {};
}

}  // namespace

ReminderWindowRunner SetReminderWindowRunner(ReminderWindowRunner runner)
{
    return runnerSlot().Replace(std::move(runner));
}

ReminderWindow::ReminderWindow(QWidget *owner, const GObjectParams &reminders)
    : QDialog(owner), m_list(new QTreeWidget(this)), m_redit(new QTextEdit(this))
{
    setWindowTitle(QStringLiteral("Erinnerung"));
    int top = 0;
    int left = 0;
    int height = kHeight;
    int width = kWidth;
    CenterInWorkArea(G_WORK_AREA, top, left, height, width);
    setGeometry(G_WORK_AREA.left + left, G_WORK_AREA.top + top, width, height);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_redit->setObjectName(QStringLiteral("Redit"));
    m_redit->hide();

    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Typ"), QStringLiteral("Task")});
    m_list->header()->resizeSection(0, 220);
    m_list->header()->resizeSection(1, 100);
    m_list->header()->resizeSection(2, 400);

    for (int i = 0; i < reminders.Count(); ++i) {
        const GParams &reminder = *reminders.Items(i);
        auto *item = new QTreeWidgetItem(m_list);
        item->setData(0, kReminderRole, i);
        item->setText(0, QStringLiteral("Nicht mehr erinnern  +  ") + itemText(reminder, QStringLiteral("DTEINGANG")));
        item->setText(1, itemText(reminder, QStringLiteral("CALTYPCLASS")));
        item->setText(2, TaskText(itemText(reminder, QStringLiteral("TASK"))));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(0, Qt::AscendingOrder);
}

QString ReminderWindow::TaskText(const QString &task)
{
    m_redit->clear();
    if (!platform::rtf::readRtf(task, *m_redit->document()))
        m_redit->setPlainText(task);
    return m_redit->toPlainText().remove(QLatin1Char('\n')).remove(QChar(QChar::LineSeparator))
        .remove(QChar(QChar::ParagraphSeparator));
}

void ReminderWindow::Run()
{
    runnerSlot().Run(*this);
}
