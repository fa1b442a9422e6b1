// The main-window caption over a real installation: the instance number is
// chosen from the numbers other windows hold in the runtime directory, kept
// in G_PORT with four digits and shown after "Port: "; the caption's blocks
// stand at their columns with the texts of the message table.

#include "gcaption.h"

#include "lookinstallation.h"

#include "platform/os/instances.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

using looktest::LookInstallation;
using platform::os::PortClaim;

class CaptionTest : public LookInstallation {
protected:
    void SetUp() override
    {
        LookInstallation::SetUp();
        m_savedPortFixed = PortFixed;
        PortFixed = 0;
        addMessage("U0001", "001001", "Table editor");
        addMessage("U0001", "MANDANT", "Client");
        addMessage("U0001", "USER", "User");
        addMessage("U0001", "HOSTNAME", "Host");
    }
    void TearDown() override
    {
        PortFixed = m_savedPortFixed;
        LookInstallation::TearDown();
    }

    // Other windows holding exactly these numbers: every number up to the
    // highest is claimed, then the ones not listed are let go.
    void holdNumbers(const QList<int> &numbers)
    {
        int highest = 0;
        for (int n : numbers)
            highest = std::max(highest, n);
        std::vector<std::unique_ptr<PortClaim>> all;
        for (int i = 1; i <= highest; ++i)
            all.push_back(std::make_unique<PortClaim>(QStringLiteral("other %1").arg(i)));
        for (auto &claim : all) {
            if (numbers.contains(claim->number()))
                others.push_back(std::move(claim));
        }
    }

    QString build(QWidget &window, const QString &client = QStringLiteral("Mueller GmbH"),
                  const QString &port = QStringLiteral("0001"))
    {
        QString caption;
        BuildWindowCaption(&window, drw.get(), "001001", client, "anna", "desk7", port, caption);
        return caption;
    }

    std::vector<std::unique_ptr<PortClaim>> others;

private:
    int m_savedPortFixed = 0;
};

struct RuleCase {
    QList<int> held;
    int expected;
};

TEST_F(CaptionTest, WindowTakesTheNumberTheRuleGivesForTheNumbersHeld)
{
    QList<int> oneToTenAndTwelve;
    for (int i = 1; i <= 10; ++i)
        oneToTenAndTwelve.append(i);
    oneToTenAndTwelve.append(12);
    const RuleCase cases[] = {
        {{1, 2, 4}, 3},
        {{1, 2, 3}, 4},
        {{}, 1},
        {{2, 3}, 1},
        {oneToTenAndTwelve, 11},  // ordered by value: 10 and 12 are not read as texts
    };
    for (const RuleCase &c : cases) {
        QStringList held;
        for (int n : c.held)
            held.append(QString::number(n));
        SCOPED_TRACE(held.join(QLatin1Char(',')).toStdString());
        others.clear();
        holdNumbers(c.held);
        QWidget window;
        const QString caption = build(window);
        ASSERT_NE(GWindowPort::Of(&window), nullptr);
        EXPECT_EQ(GWindowPort::Of(&window)->Number(), c.expected);
        EXPECT_EQ(G_PORT, QStringLiteral("%1").arg(c.expected, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(caption.mid(180).trimmed(), QStringLiteral("Port: %1").arg(c.expected));
    }
}

TEST_F(CaptionTest, CaptionShowsItsBlocksAtTheirColumnsAndTheNumberOfG_PORT)
{
    holdNumbers({1, 2, 4});
    QWidget window;
    const QString caption = build(window);

    EXPECT_EQ(G_PORT, "0003");
    EXPECT_EQ(caption.left(12), "Table editor");
    EXPECT_EQ(caption.mid(100, 20).trimmed(), "Client: Mueller GmbH");
    EXPECT_EQ(caption.mid(120, 40).trimmed(), "User: anna");
    EXPECT_EQ(caption.mid(160, 20).trimmed(), "Host: desk7");
    EXPECT_EQ(caption.mid(180), QStringLiteral("Port: 3") + QString(6, QLatin1Char(' ')));
    // The number's file holds the caption, and follows the window's title.
    EXPECT_EQ(platform::os::captionsInUse().value(3), caption);
    window.setWindowTitle(caption + QStringLiteral("(busy)"));
    EXPECT_EQ(platform::os::captionsInUse().value(3), caption + QStringLiteral("(busy)"));
}

TEST_F(CaptionTest, NumberIsHeldForTheWindowsLifetimeAndKeptWhenTheCaptionIsBuiltAgain)
{
    auto first = std::make_unique<QWidget>();
    build(*first);
    QWidget second;
    build(second);
    EXPECT_EQ(GWindowPort::Of(first.get())->Number(), 1);
    EXPECT_EQ(GWindowPort::Of(&second)->Number(), 2);

    build(second);  // a second build keeps the number the window holds
    EXPECT_EQ(GWindowPort::Of(&second)->Number(), 2);
    EXPECT_EQ(G_PORT, "0002");
    EXPECT_EQ(platform::os::portNumbersInUse(), (QList<int>{1, 2}));

    first.reset();
    EXPECT_EQ(platform::os::portNumbersInUse(), (QList<int>{2}));
    QWidget third;
    build(third);
    EXPECT_EQ(GWindowPort::Of(&third)->Number(), 1);
}

// G_PORT keys the rows, log records and variables of the whole process. A
// window that ends while G_PORT is its number hands G_PORT to the window of
// the process that claimed last and still holds its number: the freed number
// may go to another program at once, whose rows must not mix with ours.
TEST_F(CaptionTest, AWindowThatEndsHandsG_PORTToTheWindowsThatStillHoldTheirNumbers)
{
    struct Case {
        const char *name;
        QList<int> endOrder;  // indexes of the windows numbered 1, 2, 3
        QStringList portsAfter;
    } const cases[] = {
        {"the last started ends first", {2, 1, 0}, {"0002", "0001", "0001"}},
        {"the first started ends first", {0, 1, 2}, {"0003", "0003", "0003"}},
        {"the middle one ends first", {1, 2, 0}, {"0003", "0001", "0001"}},
        {"the last started ends second", {1, 0, 2}, {"0003", "0003", "0003"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<QWidget>> windows;
        for (int i = 0; i < 3; ++i) {
            windows.push_back(std::make_unique<QWidget>());
            build(*windows.back());
        }
        ASSERT_EQ(G_PORT, "0003");
        QStringList ports;
        for (const int index : c.endOrder) {
            windows[size_t(index)].reset();
            ports.append(G_PORT);
        }
        EXPECT_EQ(ports, c.portsAfter);
    }

    // The number given back is taken by the next window, never G_PORT's.
    QWidget selector;
    build(selector);
    {
        QWidget administration;
        build(administration);
        EXPECT_EQ(G_PORT, "0002");
    }
    EXPECT_EQ(G_PORT, "0001");
    const PortClaim otherProgram;
    EXPECT_EQ(otherProgram.number(), 2);
    EXPECT_EQ(G_PORT, "0001");
}

TEST_F(CaptionTest, PortFixedKeepsG_PORTAndTheGivenPortAndClaimsNothing)
{
    holdNumbers({1});
    PortFixed = 1;
    G_PORT = "0005";
    QWidget window;
    const QString caption = build(window, "Mueller GmbH", "0005");

    EXPECT_EQ(G_PORT, "0005");
    EXPECT_EQ(GWindowPort::Of(&window), nullptr);
    EXPECT_EQ(caption.mid(180).trimmed(), "Port: 5");
    EXPECT_EQ(platform::os::portNumbersInUse(), (QList<int>{1}));
}

TEST_F(CaptionTest, ClientVoxaLeavesItsColumnsBlank)
{
    const QString caption =
        WindowCaptionText(drw.get(), "001001", "Voxa", "anna", "desk7", "0001", QString());
    EXPECT_EQ(caption.mid(100, 20), QString(20, QLatin1Char(' ')));
    EXPECT_EQ(caption.mid(120, 10), "User: anna");
}

TEST_F(CaptionTest, BlocksOverwriteTheGivenCaptionAndALongBlockIsCutByTheNext)
{
    addMessage("U0001", "001001", QString(110, QLatin1Char('T')));
    const QString caption =
        WindowCaptionText(drw.get(), "001001", "ACME", "anna", "desk7", "0012", QStringLiteral("Form1"));
    EXPECT_EQ(caption.left(100), QString(100, QLatin1Char('T')));
    EXPECT_EQ(caption.mid(100, 12), "Client: ACME");
    EXPECT_EQ(caption.mid(180), QStringLiteral("Port: 12      "));

    // With client Voxa the long title runs on until the user block.
    const QString noClient =
        WindowCaptionText(drw.get(), "001001", "Voxa", "anna", "desk7", "0012", QString());
    EXPECT_EQ(noClient.left(120), QString(110, QLatin1Char('T')) + QString(10, QLatin1Char(' ')));
}

// A block longer than its room ends at the next block's column: no tail of
// it shows after a shorter next block (a long client name after the user, a
// long host name after the port number).
TEST_F(CaptionTest, ALongBlockLeavesNothingBehindAShorterNextOne)
{
    const QString caption = WindowCaptionText(drw.get(), "001001", "Mueller Bau GmbH & Co. KG", "anna",
                                              "accounting-pc.office.example.com", "0001", QString());
    EXPECT_EQ(caption.mid(100, 20), "Client: Mueller Bau ");
    EXPECT_EQ(caption.mid(120, 40), QStringLiteral("User: anna").leftJustified(40));
    EXPECT_EQ(caption.mid(160, 20), "Host: accounting-pc.");
    EXPECT_EQ(caption.mid(180), QStringLiteral("Port: 1") + QString(6, QLatin1Char(' ')));

    // Where the next block is short, the given caption shows after it as before.
    addMessage("U0001", "001001", QString(115, QLatin1Char('T')));
    const QString titled = WindowCaptionText(drw.get(), "001001", "A", "anna", "desk7", "0001",
                                             QString(300, QLatin1Char('.')));
    EXPECT_EQ(titled.left(100), QString(100, QLatin1Char('T')));
    EXPECT_EQ(titled.mid(100, 20), QStringLiteral("Client: A") + QString(11, QLatin1Char('.')));
}

// Columns count characters: one outside the BMP takes one column, moves no
// later block, counts once against a block's room and is never halved where
// a block begins or ends over the given caption.
TEST_F(CaptionTest, ColumnsCountCharactersOutsideTheBmpOnce)
{
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    const auto smiles = [&smile](int n) { return smile.repeated(n); };
    // The characters from..from + count - 1 of the caption, counted from 1.
    const auto columns = [](const QString &text, int from, int count) {
        return QString::fromStdU32String(text.toStdU32String().substr(from - 1, count));
    };
    addMessage("U0001", "001001", QStringLiteral("Tabelle ") + smile);
    const QString caption = WindowCaptionText(drw.get(), "001001", QStringLiteral("Mueller Bau") + smile,
                                              smile + QStringLiteral("nna"), "desk7", "0001", smiles(400));
    // A halved pair would come back from UCS-4 as a replacement sign.
    const std::u32string all = caption.toStdU32String();
    EXPECT_EQ(QString::fromStdU32String(all), caption);
    EXPECT_EQ(all.size(), 306U);
    EXPECT_EQ(columns(caption, 1, 100), QStringLiteral("Tabelle ") + smiles(92));
    // "Client: " and twelve characters fill the room of twenty exactly.
    EXPECT_EQ(columns(caption, 101, 20), QStringLiteral("Client: Mueller Bau") + smile);
    EXPECT_EQ(columns(caption, 121, 40), QStringLiteral("User: ") + smile + QStringLiteral("nna") + smiles(30));
    EXPECT_EQ(columns(caption, 161, 20), QStringLiteral("Host: desk7") + smiles(9));
    EXPECT_EQ(columns(caption, 181, 126), QStringLiteral("Port: 1") + smiles(113) + QString(6, QLatin1Char(' ')));
}

TEST_F(CaptionTest, MissingCaptionMessageShowsTheNotFoundText)
{
    const QString caption =
        WindowCaptionText(drw.get(), "009009", "ACME", "anna", "desk7", "0001", QString());
    EXPECT_EQ(caption.left(15), "U0001/009009/01");
}

TEST_F(CaptionTest, UnusableRuntimeDirectoryKeepsTheGivenPortWithAMessage)
{
    // A file where the directory should be: no number can be claimed.
    const QString blocked = dir.write("blocked", "not a directory");
    qputenv("VOXA_RUNTIME_DIR", blocked.toUtf8());
    G_PORT = "0001";
    QWidget window;
    const QString caption = build(window, "ACME", "0001");

    EXPECT_EQ(GWindowPort::Of(&window), nullptr);
    EXPECT_EQ(G_PORT, "0001");
    EXPECT_EQ(caption.mid(180).trimmed(), "Port: 1");
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().at(0).startsWith("No instance number could be claimed"));

    // The message speaks the user's language.
    G_LANGUAGE = QStringLiteral("00");
    testUi()->clear();
    QWidget german;
    build(german, "ACME", "0001");
    ASSERT_EQ(testUi()->messageTexts().size(), 1);
    EXPECT_TRUE(testUi()->messageTexts().at(0).startsWith(
        "Es konnte keine Instanznummer vergeben werden; das Fenster behält Port 0001.\r\n"));
}

}  // namespace
