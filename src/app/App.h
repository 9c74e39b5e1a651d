#pragma once

#include <wx/app.h>
#include <wx/intl.h>

#include <memory>

class MyApp : public wxApp
{
public:
    bool OnInit() override;
    ~MyApp() override;

private:
    std::unique_ptr<wxLocale> Locale;
};

// Sets up the locale of the system's default language with the "kzv"
// catalog, looked up in the build tree and under the install prefix.
std::unique_ptr<wxLocale> InitLocale();
