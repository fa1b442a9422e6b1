// Values of each kind picked from the field help of the conversion window:
// the editor shows them as the other windows show them.

#include "jbmprtest.h"

#include "gdataconvert.h"
#include "gformatsettings.h"
#include "ghlpview.h"
#include "ginputreal.h"
#include "gpinputvirtual.h"
#include "helpvalues.h"

namespace {

class DataConvertPicked : public JobProgramTest {
protected:
    void SetUp() override
    {
        JobProgramTest::SetUp();
        formatSettings().decimalMark = QLatin1Char(',');
        helpvalues::createTable();
        m_runner = SetDataConvertRunner([this](GDataConvert &window) {
            if (script)
                script(window);
            window.Command(GDataConvert::kCmdCancel);
        });
        m_viewRunner = SetHlpViewRunner([](GHLPView &view) { helpvalues::pick(view); });
    }
    void TearDown() override
    {
        SetHlpViewRunner(m_viewRunner);
        SetDataConvertRunner(m_runner);
        JobProgramTest::TearDown();
    }

    std::function<void(GDataConvert &)> script;

private:
    GDataConvertRunner m_runner;
    GHLPViewRunner m_viewRunner;
};

TEST_F(DataConvertPicked, AValueOfEachKindPickedForTheProfileReadsAsShown)
{
    QStringList shown;
    script = [&](GDataConvert &window) {
        window.DoActivate();
        GHLPData &help = window.InputField()->HlpData();
        help.HlpVerwend = QStringLiteral("HLP02");
        help.HlpMaster = QStringLiteral("CNVPICK");
        for (int i = 0; i < helpvalues::kinds().size(); ++i) {
            const QString slave = QString::fromLatin1(helpvalues::kinds().at(i).field).toUpper();
            helpvalues::defineHelp(window.DRW(), QStringLiteral("HLP02"), QStringLiteral("CNVPICK"), slave,
                                   10 * (i + 1), QLatin1String(helpvalues::kinds().at(i).field));
            help.HlpSlave = slave;
            window.FieldEntered();
            window.Command(GDataConvert::kCmdHelp);
            shown.append(window.Edit()->text());
        }
    };
    RunDataConversion(nullptr, nullptr, nullptr, QStringLiteral("0007"), QString());
    QStringList expected;
    for (const helpvalues::Kind &kind : helpvalues::kinds())
        expected.append(kind.shown);
    EXPECT_EQ(shown, expected);
}

}  // namespace
