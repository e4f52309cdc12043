#pragma once

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QString>
#include <QVector>

// An element to be written, with its attributes in the order they were set. Qt 5's DOM keeps
// attributes in a hash and writes them in an unpredictable order, while our files promise a
// fixed order; documents are therefore written through this tree, in the layout the DOM would
// use (declaration, indentation of 4, empty elements closed with "/>"). Element and attribute
// names are string literals; numbers are kept as numbers until they are written.
class XmlElement
{
public:
    explicit XmlElement(const char *name) : m_name(name) { m_attributes.reserve(8); }

    void setAttribute(const char *name, const QString &value);
    void setAttribute(const char *name, int value);
    // The file forms of colours ("r,g,b") and points ("x,y").
    void setAttribute(const char *name, const QColor &color);
    void setAttribute(const char *name, const QPoint &point);
    // The attribute's text, empty when it was not set.
    QString attribute(const char *name) const;
    XmlElement &appendChild(XmlElement &&child);
    const QVector<XmlElement> &children() const { return m_children; }

    // The whole document: the XML declaration and this element as its root, in UTF-8.
    QByteArray toDocument() const;

    // The buffer a document is written into. Named here because the writer's helpers in
    // xmlelement.cpp take it; nothing else uses it.
    class Sink;

private:
    // Text, or one to three numbers joined by ",".
    struct Attribute
    {
        const char *name;
        QString text;
        int numbers[3];
        int count;
    };

    void set(Attribute &&attribute);

    void write(Sink &out, int depth) const;

    const char *m_name;
    QVector<Attribute> m_attributes;
    QVector<XmlElement> m_children;
};
