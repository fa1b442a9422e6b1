// The data-entry window as the input dialog of every program: prefilled
// from the caller's parameters, run modally through a replaceable runner,
// its values collected for the caller.

#include "tgdat_erf.h"

#include "gapplication.h"

#include "gdrw.h"
#include "gdsadmparam.h"
#include "gdsinplist.h"
#include "ginputreal.h"
#include "gmodalrunner.h"
#include "gpinputvirtual.h"
#include "ubasini.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cmath>

namespace {

const QString kModule = QString::fromLatin1(TGDAT_ERF::ModuleCode);

void runDefault(TGDAT_ERF &window);

GModalRunner<TGDAT_ERF> &runnerInForce()
{
    static GModalRunner<TGDAT_ERF> runner(runDefault);
    return runner;
}

}  // namespace

GDatInputRunner SetDatInputRunner(GDatInputRunner runner)
{
    return runnerInForce().Replace(std::move(runner));
}

void TGDAT_ERF::SetCaptionFromParams()
{
    GDSAdmParam store(this);
    store.SetDRW(m_drw);
    QString value;
    if (store.LoadParams(this, kModule, m_masterName, QStringLiteral("FRONT")) &&
        store.GetParam(QStringLiteral("FRONT"), QStringLiteral("CAPTION"), value))
        setWindowTitle(m_drw->GetMsgText(QStringLiteral("U0001") + value));
}

void TGDAT_ERF::ShowInput(GParams &params)
{
    show();
    SetupWindow();
    BuildFields(QStringLiteral("FIELD"));
    QCoreApplication::processEvents();
    if (!params.IsEmpty())
        PrefillInput(params);
    SetCaptionFromParams();
    hide();
    if (m_dataMode)
        FindRecordByKey();
    if (m_modal)
        runnerInForce().Run(*this);
    else
        show();
}

void TGDAT_ERF::PrefillInput(GParams &params)
{
    for (GDSINPList *list : {m_keyList, m_dataList}) {
        if (!list)
            continue;
        for (int i = 0; i < list->EditList().Count(); ++i) {
            GPInputVirtual *field = list->EditList().Items(i);
            GParam *param = nullptr;
            if (!field || !params.FindParam(field->FieldName(), QString(), param))
                continue;
            field->SetCaption(ValueToText(param->Value));
            if (i == 0 && m_editor->InputVirtual() == field) {
                m_editor->SetEditText(field->Caption());
                m_editor->RememberText();
            }
        }
    }
    params.Clear();
}

void TGDAT_ERF::CollectInput(GParams &params)
{
    for (GDSINPList *list : {m_keyList, m_dataList}) {
        if (!list)
            continue;
        for (int i = 0; i < list->EditList().Count(); ++i) {
            GPInputVirtual *field = list->EditList().Items(i);
            if (!field)
                continue;
            QVariant value;
            switch (field->IPType()) {
            case gfseString:
            case gfseDate:
                value = field->Caption();
                break;
            case gfseNumeric: {
                // An empty numeric field holds 0; a text that is no number
                // gives no value rather than a wrong one.
                QString text = field->Caption().trimmed();
                if (text.isEmpty())
                    text = QStringLiteral("0");
                if (!G_NUM_NK.isEmpty())
                    text.replace(G_NUM_NK, QStringLiteral("."));
                bool ok = false;
                const double number = text.toDouble(&ok);
                if (ok && std::isfinite(number))  // "inf" and "nan" are no amounts
                    value = number;
                break;
            }
            default:
                break;
            }
            if (!value.isNull())
                params.AddParam(field->FieldName(), QString(), value);
        }
    }
}

namespace {

// The modal loop: runs until the window is closed (hidden). Once the
// session has ended it does not wait, as no dialog's loop does then: the
// signal's close may have come while the window was still being built.
void runDefault(TGDAT_ERF &window)
{
    if (SessionEnding())
        return;
    QEventLoop loop;
    window.show();
    while (window.isVisible() && !SessionEnding())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

int DatInputDialog(QWidget *owner, GDRW *drw, GVARDefinition *varServ, const QString &setName, GParams &params)
{
    const std::unique_ptr<TGDAT_ERF> window = NewDatInput(owner);
    window->SetProgPar(setName);
    window->SetDRW(drw);
    window->SetVarServ(varServ);
    window->ShowInput(params);
    if (window->DatResult() == 1)
        window->CollectInput(params);
    return window->DatResult();
}

