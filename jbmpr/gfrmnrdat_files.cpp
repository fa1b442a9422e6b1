// The number-series editor's files: the list file, the scan of the source
// directory and the combined series file.

#include "gfrmnrdat.h"

#include "gdataconvert.h"
#include "gdatagrid.h"
#include "gerrors.h"
#include "ginputreal.h"
#include "gmessagebar.h"
#include "gmsgproc.h"
#include "gpinputvirtual.h"
#include "gtextdatei.h"
#include "ubasfkt.h"

#include "platform/os/clock.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString trimmedLeft(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

// "*" and "?" of a name pattern as an anchored expression, without regard
// to case; every other character stands for itself.
QRegularExpression wildcardExpression(const QString &pattern)
{
    QString expression = QStringLiteral("\\A");
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    expression += QStringLiteral("\\z");
    return QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption);
}

// The entries of a directory whose names match a pattern with "*" and "?";
// a pattern ending with ".*" also takes names without an extension. Sorted
// by name, so every scan gives one order.
QStringList matchingEntries(const QString &directory, const QString &pattern)
{
    QList<QRegularExpression> expressions;
    expressions.append(wildcardExpression(pattern));
    if (pattern.endsWith(QLatin1String(".*")))
        expressions.append(wildcardExpression(pattern.chopped(2)));
    const QString native = directory.isEmpty() ? QStringLiteral(".") : platform::os::nativePath(directory);
    const QStringList names = QDir(native).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList matching;
    for (const QString &name : names)
        for (const QRegularExpression &expression : expressions)
            if (expression.match(name).hasMatch()) {
                matching.append(name);
                break;
            }
    return matching;
}

}  // namespace

QString GFRMNrDat::ListFilePath()
{
    return variable(QStringLiteral("$GVXAPATH_NRDAT")) + m_inputs[0]->Caption();
}

void GFRMNrDat::LoadNrFile()
{
    const QString path = ListFilePath();
    // The "!" empties the file once; the name keeps no trace of it. Only
    // the one the open takes out goes: a "!" of a folder stays in the name.
    const QString name = m_inputs[0]->Caption();
    if (const qsizetype bang = GTextDatei::NewFileMark(name); bang >= 0) {
        QString plain = name;
        plain.remove(bang, 1);
        m_inputs[0]->SetCaption(plain);
        if (m_edit->InputVirtual() == m_inputs[0]) {
            m_edit->setText(plain);
            m_edit->RememberText();
        }
    }
    m_listFile->SetFileName(path);
    try {
        m_listFile->OpenFile(1);
    } catch (const GError &error) {
        GMSGText message;
        message.SetDRW(m_drw);
        MsgShowError(message, error.message() + QLatin1Char('\n') + path, 0, msNachricht, QString());
        return;
    }
    // A line ends at CR LF, LF or a CR of its own, as the series conversion
    // reads the list; a CR left in a cell could never be saved again.
    QStringList lines = ReadTextLines(*m_listFile);
    if (lines.isEmpty())
        lines.append(QString());
    m_grid->ClearRows();
    // The rows are made at once, not one a line: each row added alone would
    // update the view again.
    m_grid->SetRowCount(std::max(m_grid->RowCount(), int(lines.size()) + 1));
    int row = 0;
    for (const QString &line : std::as_const(lines)) {
        ++row;
        m_grid->SetCells(0, row, QString::number(row));
        m_grid->SetCells(1, row, trimmedRight(CopyFromTo(line, 1, kColumnWidth)));
        m_grid->SetCells(2, row, trimmedRight(CopyFromTo(line, kColumnWidth + 1, 2 * kColumnWidth)));
    }
    m_listFile->CloseFile();
    m_grid->SetRow(1);
    moveTo(kStateGrid);
}

void GFRMNrDat::SaveNrFile()
{
    m_grid->CommitEdit();
    m_listFile->SetFileName(ListFilePath());
    const QString fill = QStringLiteral(" ");
    QStringList lines;
    for (int row = 1; row < m_grid->RowCount(); ++row)
        lines.append(PadStr(m_grid->Cells(1, row), fill, kColumnWidth)
                     + PadStr(m_grid->Cells(2, row), fill, kColumnWidth));
    // A save that fails keeps the list it would have replaced: half a list
    // would be read by the series conversion as the whole one.
    ReplaceTextLines(m_listFile->FileName(), lines);
    if (m_combinedSeries)
        BuildSerieFile();
    finish(QDialog::Accepted);
}

bool GFRMNrDat::rowHoldsText(int row) const
{
    return !m_grid->Cells(1, row).trimmed().isEmpty() || !m_grid->Cells(2, row).trimmed().isEmpty();
}

void GFRMNrDat::addGridRow()
{
    const int row = m_grid->RowCount();
    m_grid->SetRowCount(row + 1);
    m_grid->SetCells(0, row, QString::number(row));
}

void GFRMNrDat::renumberRows()
{
    for (int row = 1; row < m_grid->RowCount(); ++row)
        m_grid->SetCells(0, row, QString::number(row));
}

void GFRMNrDat::ScanSeriesFiles()
{
    const QString directory = variable(QStringLiteral("$GVXAFILESRCPATH"));
    const QString prefix = trimmedLeft(variable(QStringLiteral("$FILESRCPRE")));
    const QString suffix = trimmedLeft(variable(QStringLiteral("$FILESRCSUF")));
    QString extension = trimmedLeft(variable(QStringLiteral("$FILESRCEXT")));
    if (extension.isEmpty())
        extension = QStringLiteral("*");
    const QString from = m_inputs[1]->Caption();
    const QString to = m_inputs[2]->Caption();
    const QString pattern = prefix + QLatin1Char('*') + suffix + QLatin1Char('.') + extension;
    for (const QString &name : matchingEntries(directory, pattern)) {
        const QString key = name.mid(prefix.size(), kSeriesKeyLength);
        if (QString::compare(from, key) > 0 || QString::compare(key, to) > 0)
            continue;
        // A name never overwrites a row that holds an entry.
        if (rowHoldsText(m_grid->RowCount() - 1))
            addGridRow();
        const int last = m_grid->RowCount() - 1;
        m_grid->SetCells(0, last, QString::number(last));
        m_grid->SetCells(1, last, name);
        addGridRow();
    }
}

void GFRMNrDat::DeleteRow()
{
    const int row = m_grid->Row();
    if (row < 1 || row >= m_grid->RowCount())
        return;
    m_grid->DeleteRow(row);
    renumberRows();
}

double GFRMNrDat::rerunPercentage()
{
    const QString text = variable(QStringLiteral("SIMNACHFAHRPROZ")).trimmed();
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw GConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

// The combined file is made new on every build. It replaces the one of the
// build before only when it is complete: a build that fails (a series file
// missing, a full disk) keeps that one instead of half of the new one.
void GFRMNrDat::BuildSerieFile()
{
    QStringList combined;
    const QString sourceDirectory = variable(QStringLiteral("$GVXAFILESRCPATH"));
    for (int row = 1; row < m_grid->RowCount(); ++row) {
        const QString name = m_grid->Cells(1, row).trimmed();
        if (name.isEmpty())
            break;
        // The list names files of the source directory, nothing elsewhere.
        if (!IsPlainFileName(name))
            throw GConvertError(QStringLiteral("Series file name refused: %1").arg(name));
        GTextDatei series;
        series.SetFileName(sourceDirectory + name);
        series.OpenFile(0);
        // Lines as the series conversion reads them: a CR of its own ends one too.
        const QStringList lines = ReadTextLines(series);
        series.CloseFile();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            combined.append(lines.at(i));
            m_msgBar->ShowMessageInBar(QStringLiteral(" Rec: ") + QString::number(i + 1) + QStringLiteral("--")
                                           + series.FileName(),
                                       0, msInfo);
        }
        appendReruns(lines, combined, rerunPercentage());
    }
    ReplaceTextLines(variable(QStringLiteral("$GVXAFILEDSTPATH")) + QStringLiteral("Serie.txt"), combined);
}

void GFRMNrDat::appendReruns(const QStringList &lines, QStringList &combined, double percentage)
{
    const int count = int(lines.size());
    const double wanted = std::floor(count * percentage / 100.0 + 0.999);
    // A share beyond what a count of copies holds cannot be drawn; taken as
    // an int it would be undefined and mostly give no copies at all.
    if (wanted > std::numeric_limits<int>::max())
        throw GConvertError(QStringLiteral("%1 percent re-runs of %2 lines are too many").arg(percentage).arg(count));
    const int draws = int(wanted);
    if (draws <= 0 || count <= 0)
        return;
    std::mt19937 generator(quint32(platform::os::now().toMSecsSinceEpoch()));
    std::uniform_int_distribution<int> lineNumber(1, count);
    std::vector<int> drawn(size_t(draws), 0);
    for (int &number : drawn)
        number = lineNumber(generator);
    std::sort(drawn.begin(), drawn.end());
    for (const int number : drawn)
        combined.append(OverwriteStr(kRerunColumn, kRerunColumn, QStringLiteral("1"), lines.at(number - 1)));
}
