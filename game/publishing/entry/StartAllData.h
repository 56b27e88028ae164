#pragma once
// Texts and age rating of the start panels (advisory page and privacy agreement), one record in
// each ad parameter record.
#include "engine/content/Fields.h"
#include "game/publishing/entry/Age.h"

#include <string>

namespace QZR {

struct StartAllData {
    bool usingTextArea = false;    // the privacy window shows YSCompanyTextArea as its whole text
    std::string YSCompany;         // replaces "COMPANY" in the privacy text
    std::string YSCompanyTextArea; // the complete privacy text when usingTextArea
    std::string company;           // copyright line of the advisory page
    std::string accession;         // software registration line of the advisory page
    Age age = Age::Age_12;

    void Reflect(engine::Fields& f)
    {
        f("usingTextArea", usingTextArea);
        f("YSCompany", YSCompany);
        f("YSCompanyTextArea", YSCompanyTextArea);
        f("company", company);
        f("accession", accession);
        f("age", age);
    }
};

} // namespace QZR
