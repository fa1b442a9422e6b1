#include "gsoftkeyhelp.h"

#include "ubasfkt.h"
#include "ubasini.h"

#include "platform/os/process.h"

namespace {

QList<GHelpRequest> &recorded()
{
    static QList<GHelpRequest> requests;
    return requests;
}

void recordRequest(const GHelpRequest &request)
{
    recorded().append(request);
}

void runViewer(const GHelpRequest &request)
{
    // A viewer that cannot be started leaves the caller as it was.
    RunHelpViewer(request);
}

GHelpStarter &starter()
{
    static GHelpStarter current = runViewer;
    return current;
}

}  // namespace

GHelpRequest SoftkeyHelpRequest()
{
    return {kSoftkeyHelpMapId, G_PATH_LOCAL + QStringLiteral("lib\\hlp\\zuradov") + G_LANGUAGE + QStringLiteral(".chm")};
}

QString HelpCommandLine(const GHelpRequest &request)
{
    // A help file whose path has blanks (an installation directory with one)
    // goes in quotes, so that the viewer gets it as one argument.
    const QString file = platform::os::commandLineWord(request.HelpFile);
    if (request.MapId == 0)
        return QStringLiteral("hh.exe ") + file;
    return QStringLiteral("hh.exe -mapid ") + QString::number(request.MapId) + u' ' + file;
}

bool RunHelpViewer(const GHelpRequest &request)
{
    return RunProcess(HelpCommandLine(request), true);
}

void StartSoftkeyHelp(const GHelpRequest &request)
{
    // A copy: the starter may install another one while it runs.
    const GHelpStarter run = starter();
    run(request);
}

GHelpStarter SetSoftkeyHelpStarter(GHelpStarter next)
{
    GHelpStarter previous = std::move(starter());
    starter() = next ? std::move(next) : GHelpStarter(runViewer);
    return previous;
}

GHelpStarter RecordingHelpStarter()
{
    return recordRequest;
}

const QList<GHelpRequest> &RecordedHelpRequests()
{
    return recorded();
}

void ClearRecordedHelpRequests()
{
    recorded().clear();
}
