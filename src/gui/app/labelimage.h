#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QLabel;

// The image a label shows, drawn from its drawing at the size asked for. It is drawn when the
// label shows, or at once when it already does: building or rescaling a window draws no image
// that is replaced before anyone has seen it.
class LabelImage : public QObject
{
public:
    explicit LabelImage(QLabel *label);

    void set(const QString &path, const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void draw();
    // Whether the label holds the image last set.
    bool drawn() const { return m_drawnPath == m_path && m_drawnSize == m_size; }

    QLabel *m_label;
    QString m_path;
    QSize m_size;
    QString m_drawnPath;
    QSize m_drawnSize;
};
