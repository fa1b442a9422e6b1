#pragma once
// The formatting toolbar of a rich-text editor: named text formats from the
// parameter store (set TXTATTRIBUTES, one section a format), font, size,
// bold, italic, underline and strike-out, paragraph alignment, a plain-text
// switch and the font colour. It follows its editors: every key release and
// mouse press in a bound editor shows the attributes at the caret.
//
// Two editors can be bound: the data-aware one of a table memo and a plain
// one. An editor's plain-text mode is its acceptRichText turned off.

#include "gdrw.h"
#include "gimagelist.h"
#include "gmessagebar.h"
#include "gmsgtext.h"

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class GDSAdmParam;
class QComboBox;
class QFontComboBox;
class QTextEdit;
class QToolButton;

// The colour button: a button that applies the colour offered, with a bar
// of that colour on its picture, and a small arrow button that opens the
// colour dialog.
class GDialogColor : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 32;
    static constexpr int kColorButtonWidth = 22;
    static constexpr int kDialogButtonWidth = 9;

    explicit GDialogColor(QWidget *owner = nullptr);

    // The colour offered, red at first; writing it redraws the colour bar.
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    // The picture of the colour button; writing it shows a copy with the bar.
    QPixmap GlyphButton() const { return m_glyphButton; }
    void SetGlyphButton(const QPixmap &glyph);
    QPixmap GlyphAction() const { return m_glyphAction; }
    void SetGlyphAction(const QPixmap &glyph);

    QToolButton *BTNColor() const { return m_btnColor; }
    QToolButton *BTNDialog() const { return m_btnDialog; }

    // What the arrow button does: the colour dialog, opened at black; a
    // chosen colour becomes Color and raises clicked.
    void OpenColorDialog();

signals:
    // The colour button was clicked, or a colour was chosen.
    void clicked();

private:
    void drawColorBar();

    QToolButton *m_btnColor;
    QToolButton *m_btnDialog;
    QColor m_color = Qt::red;
    QPixmap m_glyphButton;
    QPixmap m_glyphAction;
};

class GTXTControl : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 23;
    static constexpr int kButtonWidth = 22;
    static constexpr int kComboWidth = 145;
    static constexpr int kFontComboWidth = 145;
    static constexpr int kSizeComboWidth = 50;
    static constexpr int kColorWidth = 31;
    static constexpr int kLargestListedSize = 42;
    static constexpr int kInitialSize = 10;

    explicit GTXTControl(QWidget *owner = nullptr);
    ~GTXTControl() override;

    // Not owned; set before SetupToolbar.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw) { m_drw = drw; }
    GMessageBar *MsgBar() const { return m_msgBar; }
    void SetMsgBar(GMessageBar *msgBar) { m_msgBar = msgBar; }
    GImageList *ImgList() const { return m_imgList; }
    void SetImgList(GImageList *imgList) { m_imgList = imgList; }
    // Usage code of the format set; "000000" at first.
    const QString &ApplVerwend() const { return m_applVerwend; }
    void SetApplVerwend(const QString &usage) { m_applVerwend = usage; }

    // Plain-text mode. Writing it sets the plain button and the plain-text
    // mode of both bound editors.
    bool Plain() const { return m_plain; }
    void SetPlain(bool plain);

    // The editors, not owned. Binding one takes its key releases and mouse
    // presses to refresh the toolbar; entering the plain editor refreshes it
    // too (EnterEditor).
    QTextEdit *DBRichEdit() const { return m_dbRichEdit; }
    void SetDBRichEdit(QTextEdit *editor);
    QTextEdit *RichEdit() const { return m_richEdit; }
    void SetRichEdit(QTextEdit *editor);

    // Shows the font's name, size and styles on the toolbar; nothing is stored.
    void SetTxtAttributes(const QFont &attributes);

    // The format last loaded.
    const GTXTFormat &TxtFormat() const { return m_format; }

    // Once, after ImgList, DRW and ApplVerwend are set: pictures, hints,
    // format names, sizes, and the format "DEFAULT" loaded and shown.
    void SetupToolbar();
    // Adds the section name of every row of the format set to the format
    // list. A set that cannot be read shows why; false then.
    bool LoadFormatNames();
    // Loads the named format into TxtFormat; a format not found, or a set
    // that cannot be read (shown), leaves it.
    void LoadFormat(const QString &name);
    // Shows TxtFormat on the toolbar.
    void ShowFormat();
    // Applies the toolbar to the selection of the bound editors.
    void ApplyFormatting();
    // The selection colour of the plain editor (else of the data-aware one)
    // becomes the colour button's colour.
    void ApplyFontColor();
    // Shows the attributes at the caret of the bound editors.
    void RefreshFromEditor();
    // Entering the plain editor: the data-aware editor's data source goes
    // into edit mode, then the toolbar is refreshed.
    void EnterEditor();

    QComboBox *FNTcbxFormat() const { return m_cbxFormat; }
    QFontComboBox *FNTcbxFonts() const { return m_cbxFonts; }
    QComboBox *FNTcbxSize() const { return m_cbxSize; }
    GDialogColor *ColFont() const { return m_colFont; }
    // A button by its name ("FILspbFett", "ABSLinks", "COLPlain", ...).
    QToolButton *Button(const QString &name) const;

signals:
    // The data source of the data-aware editor is to go into edit mode.
    void dataSourceEditRequested();
    // Formats or a colour were applied to the bound editors.
    void formattingApplied();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    bool readFormatSet(const std::function<void(GDSAdmParam &)> &read);
    void takeFormat(const QStringList &lines);
    QToolButton *addButton(QWidget *group, const QString &name);
    void loadPictures();
    void loadPicturesFromFiles();
    void setHints();
    void fillSizes();
    void showSize(double size);
    void pressAlignment(Qt::Alignment alignment);
    void alignmentClicked(QToolButton *button);
    void setEditorsPlain(bool plain);
    void applyTo(QTextEdit *editor);
    void bind(QTextEdit *editor, bool bound);
    bool isEditor(QObject *watched) const;

    QPointer<GDRW> m_drw;
    QPointer<GMessageBar> m_msgBar;
    QPointer<GImageList> m_imgList;
    QPointer<QTextEdit> m_dbRichEdit;
    QPointer<QTextEdit> m_richEdit;
    QString m_applVerwend = QStringLiteral("000000");
    bool m_plain = false;
    GTXTFormat m_format;

    QComboBox *m_cbxFormat = nullptr;
    QFontComboBox *m_cbxFonts = nullptr;
    QComboBox *m_cbxSize = nullptr;
    QList<QToolButton *> m_styleButtons;      // bold, italic, underline, strike-out
    QList<QToolButton *> m_alignmentButtons;  // left, centre, right, justified
    QToolButton *m_btnPlain = nullptr;
    GDialogColor *m_colFont = nullptr;
};
