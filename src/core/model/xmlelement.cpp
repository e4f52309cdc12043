#include "xmlelement.h"

namespace {

void appendEscaped(QString &out, const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\n': out += QLatin1String("&#xa;"); break;
        case '\r': out += QLatin1String("&#xd;"); break;
        case '\t': out += QLatin1String("&#x9;"); break;
        default: out += c; break;
        }
    }
}

} // namespace

void XmlElement::setAttribute(const QString &name, const QString &value)
{
    for (auto &attribute : m_attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    m_attributes.append({name, value});
}

XmlElement &XmlElement::appendChild(const XmlElement &child)
{
    m_children.append(child);
    return m_children.last();
}

XmlElement &XmlElement::appendChild(XmlElement &&child)
{
    m_children.append(std::move(child));
    return m_children.last();
}

void XmlElement::write(QString &out, int depth) const
{
    out += QString(depth * 4, QLatin1Char(' '));
    out += QLatin1Char('<');
    out += m_name;
    for (const auto &attribute : m_attributes) {
        out += QLatin1Char(' ');
        out += attribute.first;
        out += QLatin1String("=\"");
        appendEscaped(out, attribute.second);
        out += QLatin1Char('"');
    }
    if (m_children.isEmpty()) {
        out += QLatin1String("/>\n");
        return;
    }
    out += QLatin1String(">\n");
    for (const XmlElement &child : m_children)
        child.write(out, depth + 1);
    out += QString(depth * 4, QLatin1Char(' '));
    out += QLatin1String("</");
    out += m_name;
    out += QLatin1String(">\n");
}

QByteArray XmlElement::toDocument() const
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    write(out, 0);
    return out.toUtf8();
}
