#include "PreviewModule.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QStringList>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

const QString kModuleName = QStringLiteral("stowit-preview");

QStringList &moduleFolders()
{
    // An installed program has the module beside it; tests and copies of the program made by
    // the tests find it where it was built.
    static QStringList folders{QCoreApplication::applicationDirPath(), QStringLiteral(STOWIT_PREVIEW_MODULE_FOLDER)};
    return folders;
}

// The web engine reads the application's shared OpenGL context as it starts, and crashes
// without one. The application object makes that context when Qt::AA_ShareOpenGLContexts is set
// before it, but then every start pays for the OpenGL libraries; the attribute set later only
// draws a warning. So the context is made here, as the application object would have made it,
// the first time the module is needed.
void makeSharedOpenGLContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(qApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

PreviewModule *loadModule()
{
    makeSharedOpenGLContext();
    QStringList errors;
    for (const QString &folder : std::as_const(moduleFolders())) {
        // The module stays loaded for the life of the program, after the loader is gone.
        QPluginLoader loader(QDir(folder).filePath(kModuleName));
        if (auto *module = qobject_cast<PreviewModule *>(loader.instance()))
            return module;
        errors << loader.errorString();
    }
    qWarning().noquote() << "The preview module cannot be loaded:" << errors.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

PreviewModule *LoadedPreviewModule()
{
    static PreviewModule *const module = loadModule();
    return module;
}

void SetPreviewModuleFolders(const QStringList &folders)
{
    moduleFolders() = folders;
}
