// The parts one run of the program holds from start to end.
#include "results/Application.h"

void CApplication::ReadSettingsAtStartup() {
    m_settings.RunSettingsStartup(m_filters.LoadingHooks());
}
