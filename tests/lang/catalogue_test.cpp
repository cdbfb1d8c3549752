/*
 * Checks how caption rows are read from JSON, first in the two compiled-in catalogues and then in
 * small texts parsed by FromJson. A parse gives two results, the catalogue of sections with their
 * rows and a list of error messages, and the tests compare both. The compiled-in data is pinned by
 * row counts and section order, so adding or removing a row in a counted section, or moving a
 * section, means changing the numbers here too.
 */
#include "lang/captioncatalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(Catalogue, CompiledInFilesReadWithoutFaults)
{
    EXPECT_TRUE(CaptionCatalogue::BuiltinErrors().isEmpty())
        << CaptionCatalogue::BuiltinErrors().join('\n').toStdString();

    // The rows of the main menu and of the controls around the page control,
    // which the frame test applies to the main window.
    const CaptionCatalogue& captions = CaptionCatalogue::Captions();
    // Section returns a pointer that is null for an unknown id, so these fatal checks must come
    // before the counts that dereference it.
    ASSERT_NE(captions.Section("menu"), nullptr);
    ASSERT_NE(captions.Section("around-pages"), nullptr);
    EXPECT_EQ(captions.Section("menu")->rows.size(), 13);
    EXPECT_EQ(captions.Section("around-pages")->rows.size(), 8);

    const CaptionCatalogue& copy = CaptionCatalogue::CopyPhase();
    ASSERT_NE(copy.Section("copies"), nullptr);
    ASSERT_NE(copy.Section("dictionary"), nullptr);
    EXPECT_EQ(copy.Section("copies")->rows.size(), 105);
    EXPECT_EQ(copy.Section("dictionary")->rows.size(), 25);
    const QStringList order = {"transport", "interfaces", "iridium-control-points", "iridium-reports",
                               "output-modes", "door-inputs", "card-reader", "copies",
                               "input-mode-label", "dictionary", "duplicate-lists", "door-states"};
    QStringList ids;
    for (const CaptionSection& s : copy.Sections())
        ids << s.id;
    // Comparing whole lists pins the order as well as the ids, so a swapped, extra or missing
    // section fails.
    EXPECT_EQ(ids, order);
}

TEST(Catalogue, RangesAndMarksAreRead)
{
    // Both ends of a range are included: {2..4} gives 2, 3 and 4. Text after the brace is kept,
    // and a name without a range comes back as a list of one.
    EXPECT_EQ(ExpandControlRange("Eventexpand{2..4}"), QStringList({"Eventexpand2", "Eventexpand3", "Eventexpand4"}));
    EXPECT_EQ(ExpandControlRange("ComboBoxFA{1..2}Change"), QStringList({"ComboBoxFA1Change", "ComboBoxFA2Change"}));
    EXPECT_EQ(ExpandControlRange("Label1"), QStringList({"Label1"}));

    QStringList errors;
    const CaptionCatalogue c = CaptionCatalogue::FromJson(R"json({"sections": [{"id": "s", "rows": [
        {"c": ["A", "B{1..2}"], "p": "Items[1..8]", "from": "C"},
        {"c": "D", "p": "Caption", "ru": {"from": "E", "fromProp": "Items[0]"}, "en": "own", "if": "E.ItemIndex != -1"},
        {"c": "F", "p": "Cells[0,*]", "ru": "Датчик ", "en": null, "form": "rowNumber"}
    ]}]})json", "t.json", &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QList<CaptionRow>& rows = c.Section("s")->rows;
    ASSERT_EQ(rows.size(), 3);
    // The range is expanded inside the control list, so two entries become three controls.
    EXPECT_EQ(rows[0].controls, QStringList({"A", "B1", "B2"}));
    EXPECT_EQ(rows[0].prop.ToString(), "Items[1..8]");
    EXPECT_EQ(rows[0].english.from, "C");
    EXPECT_EQ(rows[1].russian.fromProp.ToString(), "Items[0]");
    EXPECT_TRUE(rows[1].english.hasLiteral);
    EXPECT_EQ(rows[1].condition.control, "E");
    // The condition "E.ItemIndex != -1" is split into control E, operator Ne and the signed number
    // -1.
    EXPECT_EQ(rows[1].condition.number, -1);
    EXPECT_EQ(rows[1].condition.op, CaptionCondition::Ne);
    // An explicit null is a valid value meaning Unchanged, while a row that lacks the "en" key
    // altogether is a fault, as the cases of the next test show.
    EXPECT_EQ(rows[2].english.kind, CaptionValue::Unchanged);
}

TEST(Catalogue, FaultyRowsAreNamedAndLeftOut)
{
    struct Case {
        const char* row;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"c": "A", "p": "Colour", "ru": "а", "en": "a"})", "unknown property"},
        {R"({"c": "A", "p": "Caption", "ru": "а"})", "no \"en\" value"},
        {R"({"c": "A", "p": "Caption", "ru": "а", "en": "a", "if": "A.Width > 3"})", "condition"},
        {R"({"c": "A", "p": "Caption", "ru": "а", "en": "a", "colour": 1})", "unknown key"},
        {R"({"p": "Caption", "ru": "а", "en": "a"})", "no control"},
        {R"({"c": "A", "p": "Cells[0,*]", "ru": "а", "en": "a"})", "needs form rowNumber"},
        {R"({"c": "A", "p": "Caption", "ru": "а", "en": "a", "append": true})", "Items only"},
        {R"({"call": "X", "c": "A"})", "takes nothing else"},
        {R"({"c": "A", "p": "Items[3..1]", "ru": "а", "en": "a"})", "unknown property"},
    };
    for (const Case& k : cases) {
        QStringList errors;
        // The faulty row comes first and a good one follows, which shows that a fault drops its
        // own row only.
        const QByteArray json = QByteArray(R"({"sections": [{"id": "s", "rows": [)") + k.row
                                + R"(, {"c": "Good", "p": "Caption", "ru": "а", "en": "a"}]}]})";
        const CaptionCatalogue c = CaptionCatalogue::FromJson(json, "t.json", &errors);
        ASSERT_EQ(errors.size(), 1) << k.row;
        EXPECT_TRUE(errors[0].contains(k.fault)) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains("t.json: section s row 1")) << errors[0].toStdString();
        ASSERT_EQ(c.RowCount(), 1);
        // The surviving row sits at index 0 but keeps number 2, its one-based place in the JSON,
        // so messages still point to the right row.
        EXPECT_EQ(c.Section("s")->rows[0].number, 2);
    }

    QStringList errors;
    // Text cut off in the middle gives an empty catalogue and one error that starts with the file
    // name.
    EXPECT_EQ(CaptionCatalogue::FromJson("{\"sections\": [", "broken.json", &errors).RowCount(), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("broken.json"));
}

}  // namespace
