#pragma once
// Texts and age rating of the start panels (advisory page and privacy agreement), one record in
// each ad parameter record.
#include "engine/content/Fields.h"
#include "engine/ui/TextLimit.h"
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

    // Cuts texts that no panel could lay out in a frame: the names to a name's length, the whole
    // privacy text to a label's. `where` names the record in log lines ("广告参数SO.json: field
    // \"adParams[0].startAllData"), each cut text logging once with its field.
    void LimitTexts(const std::string& where)
    {
        using engine::TextLimit;
        TextLimit::Cut(YSCompany, where + ".YSCompany\"", TextLimit::NAME_BYTES);
        TextLimit::Cut(YSCompanyTextArea, where + ".YSCompanyTextArea\"", TextLimit::LABEL_BYTES);
        TextLimit::Cut(company, where + ".company\"", TextLimit::NAME_BYTES);
        TextLimit::Cut(accession, where + ".accession\"", TextLimit::NAME_BYTES);
    }
};

} // namespace QZR
