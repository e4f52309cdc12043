#pragma once

#include <QPair>
#include <QString>
#include <QVector>

class QIODevice;

// An element to be written, with its attributes in the order they were set. Qt 5's DOM keeps
// attributes in a hash and writes them in an unpredictable order, while our files promise a
// fixed order; documents are therefore read through the DOM and written through this tree, in
// the same layout the DOM would use (declaration, indentation of 4, empty elements closed
// with "/>").
class XmlElement
{
public:
    explicit XmlElement(const QString &name = QString()) : m_name(name) { }

    QString name() const { return m_name; }
    void setAttribute(const QString &name, const QString &value);
    void setAttribute(const QString &name, int value) { setAttribute(name, QString::number(value)); }
    const QVector<QPair<QString, QString>> &attributes() const { return m_attributes; }
    XmlElement &appendChild(const XmlElement &child);
    XmlElement &appendChild(XmlElement &&child);
    const QVector<XmlElement> &children() const { return m_children; }

    // The whole document: the XML declaration and this element as its root.
    QByteArray toDocument() const;

private:
    void write(QString &out, int depth) const;

    QString m_name;
    QVector<QPair<QString, QString>> m_attributes;
    QVector<XmlElement> m_children;
};
