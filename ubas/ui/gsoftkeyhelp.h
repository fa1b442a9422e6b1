#pragma once
// Alt+F1 in any window with a soft-key bar, and the info window's help
// button, open the suite's help at map id 200 of the language's help file in
// the library's help directory. The request goes to a replaceable starter:
// the default runs the help viewer ("hh.exe", the installed program "hh")
// without waiting; tests install the recording starter instead.

#include <QList>
#include <QString>

#include <functional>

struct GHelpRequest {
    int MapId = 0;     // 0: no topic, the help file's default one
    QString HelpFile;  // in the Windows form, as the configuration gives paths
    friend bool operator==(const GHelpRequest &, const GHelpRequest &) = default;
};

using GHelpStarter = std::function<void(const GHelpRequest &)>;

inline constexpr int kSoftkeyHelpMapId = 200;

// The request of the help key: map id 200 and G_PATH_LOCAL + "lib\hlp\zuradov"
// + G_LANGUAGE + ".chm".
GHelpRequest SoftkeyHelpRequest();

// The help viewer's command line for a request: "hh.exe -mapid " + the map
// id + " " + the help file (quoted when it would not be one argument as it
// stands, as with blanks in its path); without "-mapid" for map id 0.
QString HelpCommandLine(const GHelpRequest &request);

// Hands the request to the starter in force.
void StartSoftkeyHelp(const GHelpRequest &request);

// The default starter: the request's command line through RunProcess,
// without waiting. False when the viewer could not be started.
bool RunHelpViewer(const GHelpRequest &request);

// Installs a starter and returns the one it replaces; an empty starter puts
// back the default, which starts the help viewer.
GHelpStarter SetSoftkeyHelpStarter(GHelpStarter starter);

// The starter that only records requests (for tests), and what it has seen,
// oldest first.
GHelpStarter RecordingHelpStarter();
const QList<GHelpRequest> &RecordedHelpRequests();
void ClearRecordedHelpRequests();
