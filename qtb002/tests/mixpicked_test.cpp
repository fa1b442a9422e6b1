// Values of each kind picked from table help in the mixer: the input line
// shows them as the viewer and the other programs show them.

#include "mixfixture.h"

#include "gformatsettings.h"
#include "ghlpview.h"
#include "helpvalues.h"
#include "savedframeworkvalues.h"

namespace {

class MixPicked : public MixFixture {
protected:
    void SetUp() override
    {
        MixFixture::SetUp();
        formatSettings().decimalMark = QLatin1Char(',');
        helpvalues::createTable();
        m_before = SetHlpViewRunner([](GHLPView &view) { helpvalues::pick(view); });
    }
    void TearDown() override
    {
        SetHlpViewRunner(m_before);
        MixFixture::TearDown();
    }

    SavedFrameworkValues saved;

private:
    GHLPViewRunner m_before;
};

TEST_F(MixPicked, AValueOfEachKindPickedForTheProfileNameReadsAsShown)
{
    GPInputVirtual *profile = window->Input(TGMixData::fpMixTyp);
    profile->HlpData().HlpVerwend = QStringLiteral("HLP02");
    profile->HlpData().HlpMaster = QStringLiteral("MIXPICK");
    for (int i = 0; i < helpvalues::kinds().size(); ++i) {
        const helpvalues::Kind &kind = helpvalues::kinds().at(i);
        SCOPED_TRACE(kind.field);
        const QString slave = QString::fromLatin1(kind.field).toUpper();
        helpvalues::defineHelp(window->DRW(), QStringLiteral("HLP02"), QStringLiteral("MIXPICK"), slave, 10 * (i + 1),
                               QLatin1String(kind.field));
        profile->HlpData().HlpSlave = slave;
        window->IpvOnClick(profile);
        window->iprEnter();
        window->SFK_MixTabSoftKeyPress(TGMixData::kCmdHelp);
        EXPECT_EQ(window->InputLine()->text(), kind.shown);
        EXPECT_TRUE(window->InputLine()->isModified());
    }
}

}  // namespace
