// Our XML scanner against Qt's stream reader: both accept exactly the same documents, and for an
// accepted one they see the same elements in the same nesting with the same attribute values;
// integer, colour and point attributes read as QString's own parsing reads them. The input is
// handed over without a copy, so a read past its end is caught.
#include "fuzzsupport.h"
#include "model/xmltree.h"

#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

namespace {

struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
    int depth = 0;
};

// The reference: every start element in document order with its depth, or nothing when Qt's
// reader rejects the document, it holds no element or it nests deeper than our readers allow.
bool referenceParse(const QByteArray &bytes, QVector<Element> *elements)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth >= XmlTree::maxDepth)
                return false;
            elements->append({reader.qualifiedName().toString(), reader.attributes(), depth});
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return !reader.hasError() && !elements->isEmpty();
}

void collect(const XmlNode &node, int depth, QVector<QPair<XmlNode, int>> *out)
{
    // Iterative over siblings, recursive over depth: the documents that reach here nest no
    // deeper than the reference reader allows.
    for (XmlNode child = node; !child.isNull(); child = child.nextSiblingElement()) {
        out->append({child, depth});
        collect(child.firstChildElement(), depth + 1, out);
    }
}

int expectedInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QVector<int> expectedParts(const QString &text)
{
    QVector<int> parts;
    if (text.isEmpty())
        return parts;
    for (const QString &part : text.split(QLatin1Char(',')))
        parts.append(expectedInt(part));
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    XmlTree tree;
    ReadError error;
    const bool accepted = tree.parse(input, &error);
    if (accepted == error.isSet())
        FuzzSupport::fail("the parser's verdict and its reason disagree", error.reason);
    QVector<Element> reference;
    const bool referenceAccepted = referenceParse(QByteArray(input.constData(), input.size()), &reference);
    if (accepted != referenceAccepted)
        FuzzSupport::fail(accepted ? "the scanner accepted what the stream reader rejects"
                                   : "the scanner rejected what the stream reader accepts",
            tree.usedFullParser() ? QStringLiteral("(full parser)") : QStringLiteral("(scanner)"));
    if (!accepted) {
        if (!tree.root().isNull())
            FuzzSupport::fail("a rejected document left elements behind");
        return 0;
    }

    // Accepted documents nest no deeper than maxDepth, so the recursion here is bounded.
    QVector<QPair<XmlNode, int>> nodes;
    collect(tree.root(), 0, &nodes);
    if (nodes.size() != reference.size())
        FuzzSupport::fail(
            "element count differs", QStringLiteral("%1 / %2").arg(nodes.size()).arg(reference.size()));
    for (int i = 0; i < nodes.size(); ++i) {
        const XmlNode &node = nodes.at(i).first;
        const Element &expected = reference.at(i);
        if (nodes.at(i).second != expected.depth)
            FuzzSupport::fail("nesting differs", expected.name);
        if (node.tagName() != expected.name)
            FuzzSupport::fail("element name differs", node.tagName() + QLatin1String(" / ") + expected.name);
        if (!expected.name.contains(QChar(0)) && !node.hasTagName(expected.name.toUtf8().constData()))
            FuzzSupport::fail("hasTagName disagrees with tagName", expected.name);
        for (const QXmlStreamAttribute &attribute : expected.attributes) {
            const QByteArray name = attribute.qualifiedName().toUtf8();
            // Qt's reader lets a NUL into a name; the lookups take C strings.
            if (name.contains('\0'))
                continue;
            const QString value = attribute.value().toString();
            if (!node.hasAttribute(name.constData()) || node.attribute(name.constData()) != value)
                FuzzSupport::fail("attribute differs", QString::fromUtf8(name));
            if (node.intAttribute(name.constData()) != expectedInt(value))
                FuzzSupport::fail("integer attribute differs", value);
            const QVector<int> parts = expectedParts(value);
            const QColor colour = node.colorAttribute(name.constData());
            const QColor expectedColour
                = parts.size() >= 3 ? QColor(parts[0], parts[1], parts[2]) : QColor(255, 255, 255);
            if (colour != expectedColour)
                FuzzSupport::fail("colour attribute differs", value);
            const QPoint point = node.pointAttribute(name.constData());
            if (point != (parts.size() >= 2 ? QPoint(parts[0], parts[1]) : QPoint(0, 0)))
                FuzzSupport::fail("point attribute differs", value);
        }
    }
    return 0;
}
