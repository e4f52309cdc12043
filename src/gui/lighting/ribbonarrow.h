#pragma once

#include <QColor>
#include <QWidget>

// The handle of one gradient stop under the gradient bar. It shows the stop's colour, looks
// pressed while selected and reports presses, drags and the release to the gradient editor.
class RibbonArrow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ArrowWidth = 11;
    static constexpr int ArrowHeight = 19;

    explicit RibbonArrow(int id, QWidget *parent = nullptr);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    void setScale(double scale);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // Drawn faded while a drag away from the bar would remove the stop.
    void setRemoving(bool removing);

signals:
    void onChecked(int id);
    // The pointer, in global coordinates, while the arrow is dragged with the left button.
    void dragged(int id, QPoint globalPosition);
    void released(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_id;
    double m_scale = 1.0;
    QColor m_color;
    bool m_checked = false;
    bool m_dragging = false;
    bool m_removing = false;
};
