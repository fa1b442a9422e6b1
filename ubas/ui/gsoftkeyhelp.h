#pragma once
// Alt+F1 in any window with a soft-key bar asks for the suite's help at map
// id 200 of the language's help file in the library's help directory. Until
// the help viewer exists this is a small replaceable function: the default
// only records the request, and the viewer installs its own starter.

#include <QList>
#include <QString>

#include <functional>

struct GHelpRequest {
    int MapId = 0;
    QString HelpFile;  // in the Windows form, as the configuration gives paths
    friend bool operator==(const GHelpRequest &, const GHelpRequest &) = default;
};

using GHelpStarter = std::function<void(const GHelpRequest &)>;

inline constexpr int kSoftkeyHelpMapId = 200;

// The request of the help key: map id 200 and G_PATH_LOCAL + "lib\hlp\zuradov"
// + G_LANGUAGE + ".chm".
GHelpRequest SoftkeyHelpRequest();

// Hands the request to the starter in force.
void StartSoftkeyHelp(const GHelpRequest &request);

// Installs a starter and returns the one it replaces; an empty starter puts
// back the recording default.
GHelpStarter SetSoftkeyHelpStarter(GHelpStarter starter);

// The requests the recording default has seen, oldest first.
const QList<GHelpRequest> &RecordedHelpRequests();
void ClearRecordedHelpRequests();
