// The live preview of the preset being edited: the same tables a download would store, streamed
// to the attached keyboard by a PreviewThread.
#include "compiler/lightingtables.h"
#include "device/devicediscovery.h"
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
    DeviceHandle handle;
    if (!DeviceDiscovery::findDevice(m_matching.device(), &handle) || !handle)
        return;
    m_handle = std::move(handle);
    ui->btnPreview->setEnabled(false);
    auto *thread = new PreviewThread(this);
    thread->setDevice(m_handle.get());
    thread->setFrame(LightingTables::previewFrame(m_key, m_strip, m_matching));
    connect(thread, &PreviewThread::writeFinish, this, &LightingControl::previewFinish, Qt::QueuedConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_preview = thread;
    thread->start(QThread::InheritPriority);
}

void LightingControl::previewFinish()
{
    // writeFinish is the thread's last act; it no longer touches the handle.
    if (m_preview)
        m_preview->wait();
    ui->btnPreview->setEnabled(!ui->btnCenter->isChecked());
    m_handle.reset();
    m_preview = nullptr;
}
