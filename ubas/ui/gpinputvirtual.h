#pragma once
// Input fields that take their look from the parameter store: position,
// colours, border styles, fonts, help and descriptor come from a field's
// parameter set (sections HELP, SETTINGS, INPUTSETTINGS, BOUNDS, INPUTFONT,
// LABLEFONT). Windows configure their fixed fields so, and the input list
// its generated ones.

#include "gdsadmparam.h"
#include "ginput.h"
#include "ginputvirtual.h"
#include "gsectiontree.h"

#include <QString>

#include <memory>

class GDRW;

class GPInputVirtual : public GInputVirtual {
    Q_OBJECT
public:
    // The longest field and the most decimals a description may give: three
    // digits, as in a field type row. A longer one would build an edit mask
    // of that many characters.
    static constexpr int kGreatestLength = 999;

    explicit GPInputVirtual(QWidget *parent = nullptr);
    ~GPInputVirtual() override;

    // Also the reader/writer of the field's parameter store.
    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    GDSAdmParam &skp() { return m_skp; }

    // When not 0 the descriptor of a DESCRIPTION key is numbered with it.
    int ItemList() const { return m_itemList; }
    void SetItemList(int number) { m_itemList = number; }

    // Configures the field from the parameter set (usage code, master,
    // section) and returns the tree it read from. A field given a shared
    // tree reads that one and loads nothing; without, the set is loaded
    // (owner: the field's parent). No set found: the field is left as it
    // was and the result is null. Missing keys leave their values; a value
    // that is no number or colour does too, with a message naming the key.
    // The tree is shared, so it outlives the field it was loaded by.
    std::shared_ptr<GSectionTree> LoadFieldParams(const QString &usage, const QString &master,
                                                  const QString &section,
                                                  const std::shared_ptr<GSectionTree> &shared = {});

    // MaxLength, EditMask and IPType from a field description: the type
    // word (any case) VARCHAR, NUMERIC, COLOR, DATE, MEMO or BLOB, the
    // length, the decimals and the edit mask. A number gets a mask of "9"s
    // (with the decimal sign G_NUM_NK when it has decimals), length 8 when
    // it has none, and "0" for an empty value; a one-character mask is
    // repeated for the whole length.
    void SetFieldType(const QString &type, int length, int decimals, const QString &mask);

private:
    void loadHelp();
    void loadSettings();
    void loadInputSettings();
    void loadBounds();
    void loadDescription();
    void loadFonts();

    // The key's value when the section holds it.
    bool param(const QString &section, const QString &key, QString &value);
    // The value as a whole number; false, with a message, when it is none.
    bool intParam(const QString &section, const QString &key, int &value);
    bool colorParam(const QString &section, const QString &key, GColor &value);

    GDRW *m_drw = nullptr;
    GDSAdmParam m_skp;
    QString m_usage;   // the set being read, named in messages
    QString m_master;
    int m_itemList = 0;
};

// The framed edit with a parameter store of its own.
class GPInput : public GInput {
    Q_OBJECT
public:
    explicit GPInput(QWidget *parent = nullptr);
    ~GPInput() override;

    GDRW *DRW() const { return m_drw; }
    void SetDRW(GDRW *drw);
    GDSAdmParam &skp() { return m_skp; }

private:
    GDRW *m_drw = nullptr;
    GDSAdmParam m_skp;
};
