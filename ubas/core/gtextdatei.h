#pragma once
// The suite's text file with a current record: a file of lines, read line by
// line from the start or written by appending, one line at a time split into
// values at a separator. Lines are written as UTF-8 ended by CR LF; lines are
// read as UTF-8, or as Windows-1252 when the file is not valid UTF-8. Lines
// appended to a file that reads as Windows-1252 are written in Windows-1252,
// so that they read back as written.
//
// Every input or output error shows a message box naming the operation and
// the file and then throws GAbort.

#include <QString>
#include <QStringList>

#include <memory>

class GTextDatei {
public:
    GTextDatei();
    // Closes the file; an error of that close is shown, not thrown.
    ~GTextDatei();
    GTextDatei(const GTextDatei &) = delete;
    GTextDatei &operator=(const GTextDatei &) = delete;

    // The path, in the suite's form. A "!" in the file's own name empties
    // the file when the caller opens it to write (OpenFile(1)) and is taken
    // out of the name; a "!" in a folder of the path is part of that folder.
    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    // Where that "!" stands in a path: the first one after its last "\" or
    // "/"; -1 when the file's name holds none.
    static qsizetype NewFileMark(const QString &fileName);
    // The line last read, or the line to be written.
    const QString &RecLine() const { return m_recLine; }
    void SetRecLine(const QString &line) { m_recLine = line; }
    // Lines read or written since the file was opened or created.
    int RecCount() const { return m_recCount; }
    void SetRecCount(int count) { m_recCount = count; }
    // The values of the current record.
    const QStringList &RecValue() const { return m_recValue; }
    QStringList &RecValue() { return m_recValue; }
    // The field names (the data reader/writer fills them from the first line).
    const QStringList &FldNames() const { return m_fldNames; }
    QStringList &FldNames() { return m_fldNames; }

    bool IsOpen() const { return m_open; }
    bool IsReadMode() const { return m_readMode; }

    // Opens the file for reading at its first line. A missing file gives
    // false with createFlag 0 (the file stays closed) and is created empty
    // and opened for writing with createFlag 1.
    bool OpenFile(int createFlag);
    // Flag 0: creates the file empty (an existing one is emptied) and opens
    // it for writing. Any other flag only takes the name over, as a file
    // that is to be opened later by switching to read mode.
    void CreateFile(int flag);
    // Reads the next line into RecLine; true when the file has been read to
    // its end with this line (an empty file gives one empty line and true).
    bool ReadLine();
    // Appends one line; a line holding CR or LF, or a character that a
    // Windows-1252 file cannot hold, is refused as an output error.
    void WriteLine(const QString &line);
    // Flushes and closes the file when it is open.
    void CloseFile();
    // Read mode: reopens for appending; write mode: reopens at the first line.
    void FileReadSwitch();
    // Starts the file anew and leaves it open for writing; an error throws
    // GInOutError (no message box). The new lines go to a file beside it
    // that replaces it at close, so a rewrite that fails leaves the old file.
    void RewriteFile();

    void SplitRecLine(const QString &separator);
    void JoinRecLine(const QString &separator);
    // The value at the position of the name in FldNames; empty when the name
    // is not there or the record has no value at that position.
    QString GetRecordValue(const QString &fieldName) const;

    // True when every value of RecValue can be written at the separator;
    // otherwise error names the record (RecCount + 1) and field of the first
    // value that holds the separator, a CR or a LF, or that would read back
    // otherwise because it runs into a separator of several characters.
    bool CheckRecordValues(const QString &separator, QString *error) const;

private:
    class Channel;

    [[noreturn]] void fail(const QString &message) const;
    void openForReading(const QString &operation);
    void openForAppending(const QString &operation);
    QString fileError(int errnoValue) const;

    QString m_fileName;
    QString m_recLine;
    int m_recCount = 0;
    QStringList m_recValue;
    QStringList m_fldNames;
    std::unique_ptr<Channel> m_channel;
    bool m_open = false;
    bool m_readMode = false;
    int m_exceptionsAtRewrite = 0;  // exceptions under way when the rewrite began
};
