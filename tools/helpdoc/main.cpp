// Renders the user manual (HTML pages, one per language) into one PDF, each language starting on a
// new page, with A4 pages numbered at the bottom.
#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

constexpr int kResolution = 300;

bool ReadPage(const QString& path, QString& html) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "brevane-helpdoc: cannot read %s\n", qPrintable(path));
        return false;
    }
    html = QString::fromUtf8(file.readAll());
    return true;
}

// Pictures are given to Qt by absolute path: its text layout neither resolves them reliably
// against the base URL nor survives a sized picture it cannot load (it can spin forever). A missing
// picture is left out with a warning.
QString WithResolvedImages(QString html, const QString& baseFolder) {
    static const QRegularExpression image(R"re(<img\s[^>]*src="([^"]+)"[^>]*>)re");
    QString resolved;
    qsizetype copiedUpTo = 0;
    for (auto match = image.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        const QString path = QFileInfo(baseFolder + "/" + found.captured(1)).absoluteFilePath();
        resolved += html.mid(copiedUpTo, found.capturedStart(0) - copiedUpTo);
        if (QFileInfo::exists(path)) {
            resolved += QString(found.captured(0)).replace(found.captured(1), path);
        } else {
            std::fprintf(stderr, "brevane-helpdoc: warning: %s is missing\n", qPrintable(path));
        }
        copiedUpTo = found.capturedEnd(0);
    }
    return resolved + html.mid(copiedUpTo);
}

QString Joined(const QStringList& pages) {
    QString body = pages.value(0);
    for (qsizetype i = 1; i < pages.size(); ++i) {
        body += "<div style=\"page-break-before: always\"></div>" + pages[i];
    }
    return "<html><body style=\"font-family: 'DejaVu Sans', sans-serif; font-size: 10pt;\">" + body +
           "</body></html>";
}

bool Render(const QString& output, const QString& html, const QString& baseFolder) {
    QPdfWriter writer(output);
    writer.setResolution(kResolution);
    writer.setTitle("Brevane");
    writer.setCreator("Brevane");
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
    QTextDocument document;
    document.setHtml(WithResolvedImages(html, baseFolder));
    document.print(&writer);
    return QFileInfo(output).size() > 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: brevane-helpdoc OUTPUT.pdf PAGE.html [PAGE.html...]\n");
        return 2;
    }
    QStringList pages;
    for (qsizetype i = 2; i < args.size(); ++i) {
        QString html;
        if (!ReadPage(args[i], html)) {
            return 1;
        }
        pages << html;
    }
    const QString baseFolder = QFileInfo(args[2]).absolutePath();
    if (!Render(args[1], Joined(pages), baseFolder)) {
        std::fprintf(stderr, "brevane-helpdoc: could not write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
