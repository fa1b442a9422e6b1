#include "gsoftkeyhelp.h"

#include "ubasini.h"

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

GHelpStarter &starter()
{
    static GHelpStarter current = recordRequest;
    return current;
}

}  // namespace

GHelpRequest SoftkeyHelpRequest()
{
    return {kSoftkeyHelpMapId, G_PATH_LOCAL + QStringLiteral("lib\\hlp\\zuradov") + G_LANGUAGE + QStringLiteral(".chm")};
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
    starter() = next ? std::move(next) : GHelpStarter(recordRequest);
    return previous;
}

const QList<GHelpRequest> &RecordedHelpRequests()
{
    return recorded();
}

void ClearRecordedHelpRequests()
{
    recorded().clear();
}
