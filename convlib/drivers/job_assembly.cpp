// The job object's construction and end: the job is put together here, where its parts from
// every floor (the rule filter, the text table, the script builder, the step table, the targets
// and hooks of the drivers) are known.
#include "job/job.h"

#include "drivers/built_in_jobs.h"
#include "drivers/conversion_steps.h"
#include "drivers/driver_hooks.h"
#include "host/kit_services.h"
#include "job/kit_session.h"
#include "operations/acad_scripts.h"
#include "options/gui_option_file.h"
#include "options/library_options.h"
#include "rules/conversion_filter.h"
#include "rules/text_table.h"

#include <QFile>

ZelTheigaConversion::ZelTheigaConversion(LibraryOptions* options)
    : m_pFilter(std::make_unique<CdxlConversionFilter>()),
      m_pTextTable(std::make_unique<CdxlTextTable>()),
      m_pAcadScripts(std::make_unique<CdxlAcadScripts>()),
      m_pHooks(std::make_unique<DriverHooks>(builtInDriverHooks())),
      m_Filter(*m_pFilter),
      m_TextTable(*m_pTextTable),
      m_AcadScripts(*m_pAcadScripts),
      m_pOptions(options ? options : &libraryOptions()),
      m_pKitSession(std::make_shared<LinkedKitSession>()),
      m_targets(builtInJobTargets()),
      m_steps(conversionStepTable()),
      m_hooks(*m_pHooks),
      m_pKitServices(std::make_unique<JobKitServices>(*this))
{
    ResetSettings();
    m_Filter.SetScriptPageReader([this](const GuiOptionLookup& file) { m_AcadScripts.ReadOptionKeys(file); });
}

ZelTheigaConversion::~ZelTheigaConversion()
{
    // The drawing refers to the job's kit services: it goes first.
    m_pDb.reset();
    // Files the file search downloaded for the jobs of this library load.
    for (const QString& path : std::as_const(m_arrDownloadedFiles))
        QFile::remove(path);
}

kit::HostServices& ZelTheigaConversion::kitServices()
{
    return *m_pKitServices;
}
