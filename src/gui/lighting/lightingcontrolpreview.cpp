// The live preview of the preset being edited: the same tables a download would store, streamed
// to the attached keyboard by a PreviewThread that KeyboardAccess runs when the keyboard is free.
#include "compiler/lightingtables.h"
#include "device/keyboardaccess.h"
#include "device/previewthread.h"
#include "lightingcontrol.h"
#include "ui_lightingcontrol.h"

bool LightingControl::previewRunning() const
{
    return !m_preview.isNull();
}

void LightingControl::on_btnPreview_clicked()
{
    if (previewRunning())
        return;
    ui->btnPreview->setEnabled(false);
    auto *thread = new PreviewThread;
    thread->setDeviceName(m_matching.device());
    thread->setFrame(LightingTables::previewFrame(m_key, m_strip, m_matching));
    connect(thread, &PreviewThread::writeFinish, this, &LightingControl::previewFinish, Qt::QueuedConnection);
    m_preview = thread;
    KeyboardAccess::instance()->preview(thread);
}

void LightingControl::previewFinish()
{
    if (m_preview) {
        // A preview cut short by a download is no fault of the keyboard's.
        if (m_preview->deviceWasMissing())
            emit deviceMessage(text("noKeyboard"));
        else if (m_preview->slicesTaken() < KeyboardProtocol::PreviewSliceCount
            && !m_preview->wasInterrupted())
            emit deviceMessage(text("previewFail") + QLatin1Char(' ') + text("failNoAnswer"));
    }
    ui->btnPreview->setEnabled(!ui->btnCenter->isChecked());
    m_preview = nullptr;
}
