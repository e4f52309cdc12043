#include "xmlelement.h"

#include <QStringList>

#include <cstring>

namespace {

void appendNumber(QByteArray &out, int value)
{
    char buffer[12];
    int length = 0;
    unsigned int magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        buffer[sizeof(buffer) - 1 - length++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        buffer[sizeof(buffer) - 1 - length++] = '-';
    out.append(buffer + sizeof(buffer) - length, length);
}

const char *escapeOf(ushort c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\n': return "&#xa;";
    case '\r': return "&#xd;";
    case '\t': return "&#x9;";
    default: return nullptr;
    }
}

// Characters that no XML document can hold, not even as a reference: control characters other
// than the three blanks, U+FFFE, U+FFFF and halves of a surrogate pair that have lost the other.
// They are left out, because one of them would make the whole file unreadable.
bool isWritable(const QChar *data, int size, int i)
{
    const ushort c = data[i].unicode();
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    if (c == 0xFFFE || c == 0xFFFF)
        return false;
    if (QChar::isHighSurrogate(c))
        return i + 1 < size && QChar::isLowSurrogate(data[i + 1].unicode());
    if (QChar::isLowSurrogate(c))
        return i > 0 && QChar::isHighSurrogate(data[i - 1].unicode());
    return true;
}

void appendEscaped(QByteArray &out, const QString &text)
{
    const QChar *data = text.constData();
    const int size = text.size();
    int i = 0;
    while (i < size) {
        // Copy a run of plain ASCII in one go; the rest goes through UTF-8.
        int run = i;
        while (run < size && data[run].unicode() < 0x80 && data[run].unicode() >= 0x20
            && !escapeOf(data[run].unicode()))
            ++run;
        if (run > i) {
            const int start = out.size();
            out.resize(start + run - i);
            char *target = out.data() + start;
            for (int k = i; k < run; ++k)
                *target++ = char(data[k].unicode());
            i = run;
            continue;
        }
        if (!isWritable(data, size, i)) {
            ++i;
            continue;
        }
        if (const char *escape = escapeOf(data[i].unicode())) {
            out.append(escape);
            ++i;
            continue;
        }
        int wide = i;
        while (wide < size && data[wide].unicode() >= 0x80 && isWritable(data, size, wide))
            ++wide;
        out.append(QString(data + i, wide - i).toUtf8());
        i = wide;
    }
}

void indent(QByteArray &out, int depth)
{
    static const char spaces[] = "                                                                ";
    int count = depth * 4;
    while (count > 0) {
        const int chunk = qMin(count, int(sizeof(spaces) - 1));
        out.append(spaces, chunk);
        count -= chunk;
    }
}

} // namespace

void XmlElement::set(Attribute &&attribute)
{
    for (Attribute &existing : m_attributes) {
        if (std::strcmp(existing.name, attribute.name) == 0) {
            existing = std::move(attribute);
            return;
        }
    }
    m_attributes.append(std::move(attribute));
}

void XmlElement::setAttribute(const char *name, const QString &value)
{
    set({name, value, {0, 0, 0}, 0});
}

void XmlElement::setAttribute(const char *name, int value)
{
    set({name, QString(), {value, 0, 0}, 1});
}

void XmlElement::setAttribute(const char *name, const QColor &color)
{
    set({name, QString(), {color.red(), color.green(), color.blue()}, 3});
}

void XmlElement::setAttribute(const char *name, const QPoint &point)
{
    set({name, QString(), {point.x(), point.y(), 0}, 2});
}

QString XmlElement::attribute(const char *name) const
{
    for (const Attribute &attribute : m_attributes) {
        if (std::strcmp(attribute.name, name) != 0)
            continue;
        if (attribute.count == 0)
            return attribute.text;
        QStringList parts;
        for (int i = 0; i < attribute.count; ++i)
            parts << QString::number(attribute.numbers[i]);
        return parts.join(QLatin1Char(','));
    }
    return {};
}

XmlElement &XmlElement::appendChild(XmlElement &&child)
{
    m_children.append(std::move(child));
    return m_children.last();
}

void XmlElement::write(QByteArray &out, int depth) const
{
    indent(out, depth);
    out += '<';
    out += m_name;
    for (const Attribute &attribute : m_attributes) {
        out += ' ';
        out += attribute.name;
        out += "=\"";
        if (attribute.count == 0)
            appendEscaped(out, attribute.text);
        for (int i = 0; i < attribute.count; ++i) {
            if (i)
                out += ',';
            appendNumber(out, attribute.numbers[i]);
        }
        out += '"';
    }
    if (m_children.isEmpty()) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    for (const XmlElement &child : m_children)
        child.write(out, depth + 1);
    indent(out, depth);
    out += "</";
    out += m_name;
    out += ">\n";
}

QByteArray XmlElement::toDocument() const
{
    QByteArray out;
    out.reserve(4096);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    write(out, 0);
    return out;
}
