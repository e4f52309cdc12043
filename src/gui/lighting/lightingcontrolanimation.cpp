// The keyboard picture plays the preset: the one being edited, as it stands after every change,
// or the one last opened. Its play / pause button and the note that the motion is only an
// approximation sit above the editor.
#include "keyedit/deviceview.h"
#include "lightanimationview.h"
#include "lightingcontrol.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

// Design geometry, scaled with the rest of the form.
const QRect PlayButtonRect(560, 4, 28, 28);
const QRect NoteRect(594, 4, 220, 28);

} // namespace

void LightingControl::createAnimationControls()
{
    m_btnPlay = new QToolButton(this);
    m_btnPlay->setObjectName(QStringLiteral("btnPlay"));
    m_btnPlay->setCheckable(true);
    m_btnPlay->setChecked(true);
    m_btnPlay->setGeometry(PlayButtonRect);
    m_btnPlay->setAutoRaise(true);
    connect(m_btnPlay, &QToolButton::toggled, this, [this](bool playing) {
        if (m_animation)
            m_animation->setPlaying(playing);
        showPlayState();
        stackPicture();
    });
    m_labAnimation = new QLabel(this);
    m_labAnimation->setObjectName(QStringLiteral("labAnimation"));
    m_labAnimation->setGeometry(NoteRect);
    QFont font = m_labAnimation->font();
    font.setPixelSize(12);
    m_labAnimation->setFont(font);
    m_labAnimation->setStyleSheet(QStringLiteral("color: rgb(150,150,150);"));
}

void LightingControl::showPlayState()
{
    const bool playing = m_btnPlay->isChecked();
    m_btnPlay->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_btnPlay->setToolTip(playing ? text("pauseAnimation", QStringLiteral("暂停灯光效果"))
                                  : text("playAnimation", QStringLiteral("播放灯光效果")));
    m_labAnimation->setText(text("animationNote", QStringLiteral("动态效果为近似演示")));
    m_labAnimation->setToolTip(text("animationTip"));
}

int LightingControl::playedPreset() const
{
    if (m_editing)
        return m_key.index();
    if (m_lastOpened >= 0)
        return m_lastOpened;
    for (const LightSetting &setting : m_profile.lights()) {
        if (setting.index() < LightingRules::StripIndexOffset && setting.state() == 1)
            return setting.index();
    }
    return 0;
}

void LightingControl::showPlayedPreset()
{
    if (!m_deviceView)
        return;
    if (!m_animation) {
        m_animation = new LightAnimationView(m_deviceView);
        m_animation->setObjectName(QStringLiteral("lightAnimation"));
        m_animation->setPlaying(m_btnPlay->isChecked());
        m_animation->hide();
    }
    // Per-key colours are painted on the caps themselves while they are being chosen.
    const bool shown = isVisible() && !m_custom;
    m_btnPlay->setEnabled(shown);
    if (!shown) {
        m_animation->hide();
        return;
    }
    m_animation->setScale(m_deviceView->scale());
    if (m_editing) {
        m_animation->setPreset(m_key, m_strip, m_matching);
    } else {
        const QList<LightSetting> lights = m_profile.lights();
        const int preset = playedPreset();
        m_animation->setPreset(LightingRules::settingAt(lights, preset),
            LightingRules::settingAt(lights, preset + LightingRules::StripIndexOffset), m_matching);
    }
    m_animation->move(0, 0);
    m_animation->show();
    stackPicture();
}

void LightingControl::stackPicture()
{
    if (!m_animation)
        return;
    // Over the caps, which are rebuilt with every profile.
    m_animation->raise();
    const bool overlayOnTop = !m_animation->isPlaying() || (m_overlay && m_overlay->pickMode());
    if (overlayOnTop && m_overlay && m_overlay->parent() == m_deviceView)
        m_overlay->raise();
}

void LightingControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showPlayedPreset();
}

void LightingControl::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_animation)
        m_animation->hide();
}
