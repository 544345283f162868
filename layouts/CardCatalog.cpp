// The sheet-type table and the creation of a layout object from its class name.
#include "CardCatalog.h"

#include "BuiltInLayouts.h"
#include "CustomCards.h"

#include <algorithm>
#include <array>

namespace {

// Pairs a sheet type's public description with the function that creates its layout, so one row
// holds both and their order cannot drift apart.
struct SheetTypeRow {
    CardType type;
    // A plain function pointer, so the whole table can be a constexpr array; each row points at
    // its own MakeLayout instantiation.
    std::unique_ptr<Card> (*create)();
};

// One instantiation per layout class gives every row a factory with the same signature, whatever
// class it creates.
template <class Layout>
std::unique_ptr<Card> MakeLayout()
{
    return std::make_unique<Layout>();
}

// The class name is written once: as the row's text and as the class the row creates.
#define SHEET_TYPE(displayName, layoutClass, samplePicture) \
    SheetTypeRow { CardType{displayName, #layoutClass, samplePicture}, &MakeLayout<layoutClass> }

// The order is the order of the teacher's list and of every lookup.
constexpr SheetTypeRow kSheetTypes[] = {
    SHEET_TYPE("20题答题卡竖选", card20v, "Gridora/sample-pics/QMK4C20TV.bmp"),
    SHEET_TYPE("20题答题卡横选", card20h, "Gridora/sample-pics/QMK4C20TH.bmp"),
    SHEET_TYPE("30题答题卡竖选", card30v, "Gridora/sample-pics/QMK4C30TV.bmp"),
    SHEET_TYPE("30题答题卡横选", card30h, "Gridora/sample-pics/QMK4C30TH.bmp"),
    SHEET_TYPE("40题答题卡竖选", card40v, "Gridora/sample-pics/QMK4C40TV.bmp"),
    SHEET_TYPE("40题答题卡横选", card40h, "Gridora/sample-pics/QMK4C40TH.bmp"),
    SHEET_TYPE("50题答题卡竖选", card50v, "Gridora/sample-pics/QMK4C50TV.bmp"),
    SHEET_TYPE("50题答题卡横选", card50h, "Gridora/sample-pics/QMK4C50TH.bmp"),
    SHEET_TYPE("60题答题卡竖选", card60v, "Gridora/sample-pics/QMK4C60TV.bmp"),
    SHEET_TYPE("60题答题卡横选", card60h, "Gridora/sample-pics/QMK4C60TH.bmp"),
    SHEET_TYPE("70题答题卡竖选", card70v, "Gridora/sample-pics/QMK4C70TV.bmp"),
    SHEET_TYPE("70题答题卡横选", card70h, "Gridora/sample-pics/QMK4C70TH.bmp"),
    SHEET_TYPE("75题答题卡竖选", card75v, "Gridora/sample-pics/QMK4C75TV.bmp"),
    SHEET_TYPE("75题答题卡横选", card75h, "Gridora/sample-pics/QMK4C75TH.bmp"),
    SHEET_TYPE("80题答题卡竖选", card80v, "Gridora/sample-pics/QMK4C80TV.bmp"),
    SHEET_TYPE("80题答题卡横选", card80h, "Gridora/sample-pics/QMK4C80TH.bmp"),
    SHEET_TYPE("90题答题卡竖选", card90v, "Gridora/sample-pics/QMK4C90TV.bmp"),
    SHEET_TYPE("90题答题卡横选", card90h, "Gridora/sample-pics/QMK4C90TH.bmp"),
    SHEET_TYPE("100题答题卡竖选", card100v, "Gridora/sample-pics/QMK4C100TV.bmp"),
    SHEET_TYPE("100题答题卡横选", card100h, "Gridora/sample-pics/QMK4C100TH.bmp"),
    SHEET_TYPE("20题答题卡竖选迷你", card20v_mini, "Gridora/sample-pics/QMK4C20TV_MINI.bmp"),
    SHEET_TYPE("20题答题卡横选迷你", card20h_mini, "Gridora/sample-pics/QMK4C20TH_MINI.bmp"),
    SHEET_TYPE("30题答题卡竖选迷你", card30v_mini, "Gridora/sample-pics/QMK4C30TV_MINI.bmp"),
    SHEET_TYPE("30题答题卡横选迷你", card30h_mini, "Gridora/sample-pics/QMK4C30TH_MINI.bmp"),
    SHEET_TYPE("40题答题卡竖选迷你", card40v_mini, "Gridora/sample-pics/QMK4C40TV_MINI.bmp"),
    SHEET_TYPE("40题答题卡横选迷你", card40h_mini, "Gridora/sample-pics/QMK4C40TH_MINI.bmp"),
    SHEET_TYPE("50题答题卡竖选迷你", card50v_mini, "Gridora/sample-pics/QMK4C50TV_MINI.bmp"),
    SHEET_TYPE("50题答题卡横选迷你", card50h_mini, "Gridora/sample-pics/QMK4C50TH_MINI.bmp"),
    SHEET_TYPE("60题答题卡竖选迷你", card60v_mini, "Gridora/sample-pics/QMK4C60TV_MINI.bmp"),
    SHEET_TYPE("60题答题卡横选迷你", card60h_mini, "Gridora/sample-pics/QMK4C60TH_MINI.bmp"),
    SHEET_TYPE("70题答题卡竖选迷你", card70v_mini, "Gridora/sample-pics/QMK4C70TV_MINI.bmp"),
    SHEET_TYPE("70题答题卡横选迷你", card70h_mini, "Gridora/sample-pics/QMK4C70TH_MINI.bmp"),
    SHEET_TYPE("75题答题卡竖选迷你", card75v_mini, "Gridora/sample-pics/QMK4C75TV_MINI.bmp"),
    SHEET_TYPE("75题答题卡横选迷你", card75h_mini, "Gridora/sample-pics/QMK4C75TH_MINI.bmp"),
    SHEET_TYPE("80题答题卡竖选迷你", card80v_mini, "Gridora/sample-pics/QMK4C80TV_MINI.bmp"),
    SHEET_TYPE("80题答题卡横选迷你", card80h_mini, "Gridora/sample-pics/QMK4C80TH_MINI.bmp"),
    SHEET_TYPE("90题答题卡竖选迷你", card90v_mini, "Gridora/sample-pics/QMK4C90TV_MINI.bmp"),
    SHEET_TYPE("90题答题卡横选迷你", card90h_mini, "Gridora/sample-pics/QMK4C90TH_MINI.bmp"),
    SHEET_TYPE("定制答题卡1", customcard1, "Gridora/sample-pics/customcard1.bmp"),
    SHEET_TYPE("定制答题卡2", customcard2, "Gridora/sample-pics/customcard2.bmp"),
    SHEET_TYPE("定制答题卡3", customcard3, "Gridora/sample-pics/customcard3.bmp"),
};

#undef SHEET_TYPE

// The CardType column of kSheetTypes, built at compile time in the same order, so index i here is
// row i there; CreateCard depends on that. With 41 rows, kCardTypes[0] is the "card20v" row and
// kCardTypes[40] the "customcard3" row.
constexpr auto kCardTypes = [] {
    std::array<CardType, std::size(kSheetTypes)> types{};
    std::ranges::transform(kSheetTypes, types.begin(), &SheetTypeRow::type);
    return types;
}();

} // namespace

std::span<const CardType> CardTypeTable()
{
    // The span views static storage, so callers may keep it for the whole run.
    return kCardTypes;
}

const CardType* FindCardTypeByDisplayName(std::string_view displayName)
{
    // Compares the argument with each row's displayName in table order, and the first match wins,
    // so a name listed twice would hide its later row.
    const auto* type = std::ranges::find(kCardTypes, displayName, &CardType::displayName);
    return type == kCardTypes.end() ? nullptr : type;
}

const CardType* FindCardTypeByClassName(std::string_view className)
{
    // Same search over className; a className differing only in case finds nothing.
    const auto* type = std::ranges::find(kCardTypes, className, &CardType::className);
    return type == kCardTypes.end() ? nullptr : type;
}

std::unique_ptr<Card> CreateCard(std::string_view className)
{
    const CardType* type = FindCardTypeByClassName(className);
    // The row's index is its offset in kCardTypes. For example, "card20h" is found at
    // kCardTypes[1], giving 1, so kSheetTypes[1].create() returns a new card20h.
    return type ? kSheetTypes[type - kCardTypes.data()].create() : nullptr;
}
