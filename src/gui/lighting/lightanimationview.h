#pragma once

#include "lighting/lightsimulation.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

// The lighting preset playing on the keyboard picture: lies over the picture's caps, paints
// every key and strip position in the colour the simulation gives it, and moves on about thirty
// times a second. It ticks only while it can be seen: paused, hidden, or with its window
// minimised the timer stops, and a preset that does not move is painted once.
class LightAnimationView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FrameIntervalMs = 33;

    explicit LightAnimationView(QWidget *parent = nullptr);

    void setScale(double scale);
    // Plays the preset; the same preset given again keeps the effect running where it is.
    void setPreset(const LightSetting &keyArea, const LightSetting &strip, const Matching &matching);
    const LightSimulation &simulation() const { return m_simulation; }

    void setPlaying(bool playing);
    bool isPlaying() const { return m_playing; }
    // Whether frames are being produced right now.
    bool isTicking() const { return m_timer.isActive(); }
    // Milliseconds into the effect, and the frame shown at that moment.
    qint64 position() const;
    void setPosition(qint64 ms);
    const LightFrame &frame() const { return m_frame; }

signals:
    void playingChanged(bool playing);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateTimer();
    void advance();
    void buildLegends();

    LightSimulation m_simulation;
    LightFrame m_frame;
    double m_scale = 1.0;
    bool m_playing = true;
    QBasicTimer m_timer;
    QElapsedTimer m_clock; // runs while ticking
    qint64 m_base = 0; // position when the clock last started
    QPixmap m_legends; // the key legends, drawn once per preset and scale
    QPointer<QWidget> m_watchedWindow;
};
