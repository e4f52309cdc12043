#include "xmlelement.h"

#include <QStringList>

#include <cstring>
#include <string>

// Where a document is written: a large project is millions of small pieces, so every append is
// one inlined capacity check and a copy.
class XmlElement::Sink
{
public:
    Sink() : m_buffer(4096, '\0') { }

    // Reserves count bytes after m_used and counts them as written, so the caller must fill them.
    // When the buffer grows it at least doubles, which makes pointers from earlier take calls
    // invalid.
    char *take(std::size_t count)
    {
        if (m_used + count > m_buffer.size())
            m_buffer.resize(qMax(m_buffer.size() * 2, m_used + count));
        char *at = &m_buffer[m_used];
        m_used += count;
        return at;
    }
    void append(char c) { *take(1) = c; }
    void append(const char *text, std::size_t count) { std::memcpy(take(count), text, count); }
    void append(const char *text) { append(text, std::strlen(text)); }
    void append(std::size_t count, char c) { std::memset(take(count), c, count); }

    // Only the written part is copied; the zero-filled spare space after m_used is left out.
    QByteArray bytes() const { return QByteArray(m_buffer.data(), int(m_used)); }

private:
    std::string m_buffer;
    std::size_t m_used = 0;
};

namespace {

using Sink = XmlElement::Sink;

void appendNumber(Sink &out, int value)
{
    char buffer[12];
    int length = 0;
    // Negating in unsigned arithmetic keeps INT_MIN exact: -2147483648 becomes 2147483648. Digits
    // fill the 12-byte buffer from its end, which leaves room for ten digits and a sign.
    unsigned int magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        buffer[sizeof(buffer) - 1 - length++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        buffer[sizeof(buffer) - 1 - length++] = '-';
    out.append(buffer + sizeof(buffer) - length, std::size_t(length));
}

const char *escapeOf(ushort c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    // Newlines, carriage returns and tabs are written as references, because an XML reader turns
    // literal ones inside an attribute value into spaces.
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
    // A high surrogate counts only when a low one follows it, and a low one only when a high one
    // comes before it, so a whole pair is written and a lone half is left out.
    if (QChar::isHighSurrogate(c))
        return i + 1 < size && QChar::isLowSurrogate(data[i + 1].unicode());
    if (QChar::isLowSurrogate(c))
        return i > 0 && QChar::isHighSurrogate(data[i - 1].unicode());
    return true;
}

void appendEscaped(Sink &out, const QString &text)
{
    const QChar *data = text.constData();
    const int size = text.size();
    int i = 0;
    while (i < size) {
        // Copy a run of plain ASCII in one go; the rest goes through UTF-8.
        int run = i;
        // For example, "a<b" copies "a" as a run, writes "<" as "&lt;", then copies "b" as a run.
        while (run < size && data[run].unicode() < 0x80 && data[run].unicode() >= 0x20
            && !escapeOf(data[run].unicode()))
            ++run;
        if (run > i) {
            char *target = out.take(std::size_t(run - i));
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
        // Non-ASCII characters are gathered up to the next ASCII or unwritable one, so a surrogate
        // pair is converted to UTF-8 in one piece.
        int wide = i;
        while (wide < size && data[wide].unicode() >= 0x80 && isWritable(data, size, wide))
            ++wide;
        const QByteArray utf8 = QString(data + i, wide - i).toUtf8();
        out.append(utf8.constData(), std::size_t(utf8.size()));
        i = wide;
    }
}

void indent(Sink &out, int depth)
{
    out.append(std::size_t(depth) * 4, ' ');
}

} // namespace

// Setting a name a second time replaces the first value in place, so the attribute keeps the
// position it was first given.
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
        // Numeric attributes read back in their written form: a colour of (255,0,0) gives
        // "255,0,0".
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
    // The reference points into m_children and may become invalid after the next append to this
    // element.
    return m_children.last();
}

void XmlElement::write(Sink &out, int depth) const
{
    indent(out, depth);
    out.append('<');
    out.append(m_name);
    for (const Attribute &attribute : m_attributes) {
        out.append(' ');
        out.append(attribute.name);
        out.append("=\"", 2);
        // Only text goes through escaping; digits and commas need none.
        if (attribute.count == 0)
            appendEscaped(out, attribute.text);
        for (int i = 0; i < attribute.count; ++i) {
            if (i)
                out.append(',');
            appendNumber(out, attribute.numbers[i]);
        }
        out.append('"');
    }
    if (m_children.isEmpty()) {
        out.append("/>\n", 3);
        return;
    }
    out.append(">\n", 2);
    for (const XmlElement &child : m_children)
        child.write(out, depth + 1);
    indent(out, depth);
    out.append("</", 2);
    out.append(m_name);
    out.append(">\n", 2);
}

QByteArray XmlElement::toDocument() const
{
    Sink out;
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    write(out, 0);
    return out.bytes();
}
