#pragma once

#include <wx/app.h>
#include <wx/intl.h>

#include <memory>

class MyApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
    ~MyApp() override;

private:
    std::unique_ptr<wxLocale> Locale;
};

// Sets up the locale of the system's default language with the "kzv"
// catalog.
std::unique_ptr<wxLocale> InitLocale();

// Where catalogs are looked for: beside an installed program, which may have
// been installed into another prefix than it was built for; then the build
// tree, so that a build run in place uses its own; then the install prefix.
void AddCatalogLookupPaths();
