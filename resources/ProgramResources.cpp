#include "resources/ProgramResources.h"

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

} // namespace ProgramResources
