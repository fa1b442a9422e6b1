#pragma once
// One document of the documentation table: help texts and longer
// descriptions filed by archive, shelf, compartment and language, or reached
// by a help number and the language. The help viewer reads them through it.

#include "gsearch.h"

#include <QObject>
#include <QString>
#include <QStringList>

class GDRW;
class GMessageSink;

class GDSDocRecord : public QObject {
    Q_OBJECT
public:
    // What HlpText holds after a read that found no document.
    static inline const QString kNotFound = QStringLiteral("NOT FOUND");

    explicit GDSDocRecord(QObject *owner = nullptr);

    // Not owned.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }
    // Kept for callers; the reads show nothing. Not owned.
    GMessageSink *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageSink *msgBar) { m_msgBar = msgBar; }

    // The document's keys; a read that finds it sets them from the row.
    QString Archiv;
    QString Regal;
    QString Fach;
    // 0: read by archive, shelf and compartment; above 0: by this number.
    int HlpNr = 0;
    // The documentation source: seSysDoc (G_DOC_SYS) or seActDoc (G_DOC_ACT).
    GSource Source = seSysDoc;
    // Emptied by each read.
    QString Info;

    const QStringList &HlpText() const { return m_hlpText; }
    void SetHlpText(const QStringList &lines) { m_hlpText = lines; }
    const QStringList &HlpComment() const { return m_hlpComment; }
    void SetHlpComment(const QStringList &lines) { m_hlpComment = lines; }

    // The fields of the source channel's current index, as the last read
    // took them.
    const QStringList &IndexFields() const { return m_indexFields; }
    GSearch &Search() { return m_search; }

    // Reads the document of the current keys (or help number) in the
    // language G_LANGUAGE into HlpText: its lines, or the single line
    // "NOT FOUND". A help number in the row that is not a whole number
    // throws GConvertError.
    void ReadDocText();

private:
    bool selectDocument();
    bool firstRowIsDocument() const;
    QString rowText(const QString &field) const;

    GDRW *m_drw = nullptr;
    GMessageSink *m_msgBar = nullptr;
    QStringList m_hlpText;
    QStringList m_hlpComment;
    QStringList m_indexFields;
    GSearch m_search;
};
