#pragma once
// The holiday sets of the calendar's head line: four labels name the chosen
// national and international set and state; a click on one opens a chooser
// box over it with the set names or the set's states. The loaded states and
// rules of both sets are kept here for the day panels.
//
// A changed choice takes effect in the days at their next filling; it is not
// written back to the configuration.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class GDRW;
class GHLPFldList;
class GVARDefinition;
class QComboBox;
class QLabel;
class QWidget;

class HolidayLabels : public QObject {
    Q_OBJECT
public:
    // The labels and the hidden chooser box are children of the head line.
    explicit HolidayLabels(QWidget *headLine);
    ~HolidayLabels() override;

    QLabel *LblFtNat() const { return m_lblFtNat; }
    QLabel *LblFtNatBund() const { return m_lblFtNatBund; }
    QLabel *LblFtInt() const { return m_lblFtInt; }
    QLabel *LblFtIntBund() const { return m_lblFtIntBund; }
    QComboBox *Chooser() const { return m_chooser; }

    QStringList SetNames;
    QStringList NatStates;
    QStringList NatRules;
    QStringList IntStates;
    QStringList IntRules;

    // The labels take the sets and states of the configuration (HOL_NAT,
    // HOL_NATSTATE, HOL_INT, HOL_INTSTATE).
    void TakeConfiguredSets();
    // Hints are message texts; without a reader/writer they stay empty.
    void StyleHolidayLabels(GDRW *drw);
    // The labels' left edge follows the head line's width.
    void PlaceLabels(int headLineWidth);
    // The set names found now, sorted.
    void ListHolidaySets();
    // The set that LblFtNat (LblFtInt) names, loaded into the national
    // (international) lists; a failure is shown and the window goes on.
    void LoadNatRules();
    void LoadIntRules();

    void LblFtNatClick();
    void LblFtNatBundClick();
    void LblFtIntClick();
    void LblFtIntBundClick();
    // The chooser's change handlers: they take the chooser's current item.
    void NatSetChange();
    void NatStateChange();
    void IntSetChange();
    void IntStateChange();
    // Hides a visible chooser and takes its change handler away; the window
    // calls it before every soft-key command.
    void HideChooser();

    // The year list of the national set (command 21) in the help viewer.
    // The reader/writer, variable service and field help list are the
    // window's; afterwards is run when the viewer has closed (the window
    // resets its soft keys and lays itself out there).
    void ShowHolidayYear(int year, GDRW *drw, GVARDefinition *varServ, GHLPFldList *helpList,
                         const std::function<void()> &afterwards = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Handler = void (HolidayLabels::*)();
    void openChooser(QLabel *label, const QStringList &items, Handler onChange);
    void loadGuarded(const QString &setName, QStringList &states, QStringList &rules);
    void chooseSet(QLabel *setLabel, QLabel *stateLabel, QStringList &states, QStringList &rules);

    QPointer<QWidget> m_headLine;
    QLabel *m_lblFtNat;
    QLabel *m_lblFtNatBund;
    QLabel *m_lblFtInt;
    QLabel *m_lblFtIntBund;
    QComboBox *m_chooser;
    Handler m_onChange = nullptr;
};
