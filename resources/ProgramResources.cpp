#include "resources/ProgramResources.h"

#include "resources/ImageFile.h"

#include <QPixmap>

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initializeBrevoloResources()
{
    Q_INIT_RESOURCE(brevolo);
}

namespace ProgramResources {

void Initialize()
{
    initializeBrevoloResources();
}

QIcon WindowIcon()
{
    Initialize();
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(ReadImageFile(QStringLiteral(":/icons/brevolo-%1.png").arg(size))));
    return icon;
}

} // namespace ProgramResources
