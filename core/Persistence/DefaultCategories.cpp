/*
 * Builds the fixed tree of income and expense groups that a new vault starts with and flattens it
 * into rows for the categories table. Small helper functions construct the groups and
 * subcategories, a shared list holds the finished tree, and the row builder walks that list to add
 * ids, parent links and sort orders. The list itself carries no ids, so it can be shared, while
 * the rows are made anew on each call. The printing functions at the end turn the three types into
 * readable text.
 */
#include "Persistence/DefaultCategories.h"

#include "Models/Records/RecordSupport.h"

#include <ostream>

namespace ledra::DefaultCategories {

namespace {

// The four helpers keep the tax flag and the tax line in step: a line item is present exactly when
// the flag is true. An entry built by hand in the table could break that pairing.
SeedSubcategory plain(const char* name) {
    return SeedSubcategory{QString::fromUtf8(name), false, std::nullopt};
}

SeedSubcategory taxed(const char* name, const char* lineItem) {
    return SeedSubcategory{QString::fromUtf8(name), true, QString::fromUtf8(lineItem)};
}

// The flag describes the group alone and says nothing about its children. Automobile is built here
// as not tax-related, yet its Registration & Fees subcategory has a tax line of its own.
SeedGroup group(const char* name, SeedKind kind, std::vector<SeedSubcategory> subcategories) {
    return SeedGroup{QString::fromUtf8(name), kind, false, std::nullopt, std::move(subcategories)};
}

SeedGroup taxedGroup(const char* name, SeedKind kind, const char* lineItem,
                     std::vector<SeedSubcategory> subcategories) {
    return SeedGroup{QString::fromUtf8(name), kind, true, QString::fromUtf8(lineItem),
                     std::move(subcategories)};
}

// List order matters, because makeSeedCategories derives sort orders from it: moving an entry
// renumbers its neighbours in newly built rows. Names are not unique across groups, as Books &
// Media stands under both Dining & Entertainment and Shopping, so a subcategory is identified by
// its name together with its group.
std::vector<SeedGroup> buildStandardGroups() {
    using enum SeedKind;
    return {
        taxedGroup("Wages & Salary", income, "W-2: Gross Pay",
                   {taxed("Gross Pay", "W-2: Gross Pay"), taxed("Net Pay", "W-2: Net Pay"),
                    taxed("Bonus", "W-2: Bonus"), taxed("Commission", "W-2: Commission"),
                    taxed("Overtime", "W-2: Overtime"),
                    taxed("Employer Matching", "Retirement Contribution")}),
        taxedGroup("Investment Income", income, "1099-DIV / 1099-INT",
                   {taxed("Interest Income", "1099-INT: Interest Income"),
                    taxed("Dividends", "1099-DIV: Ordinary Dividends"),
                    taxed("Capital Gains", "Schedule D: Capital Gains"),
                    taxed("Tax-Exempt Interest", "1099-INT: Tax-Exempt")}),
        taxedGroup("Retirement Income", income, "1099-R",
                   {taxed("401(k)/403(b) Distributions", "1099-R: Distributions"),
                    taxed("IRA Distributions", "1099-R: IRA"),
                    taxed("Pensions & Annuities", "1099-R: Pensions"),
                    taxed("Social Security Benefits", "SSA-1099")}),
        group("Other Income", income,
              {plain("Gifts Received"), taxed("Tax Refund", "1099-G: State/Local Refund"),
               plain("Reimbursement"), taxed("Rental Income", "Schedule E: Rents Received"),
               taxed("Side Business", "Schedule C: Gross Receipts"), plain("Miscellaneous Income")}),
        group("Automobile", expense,
              {plain("Fuel & Charging"), plain("Maintenance & Repairs"),
               taxed("Registration & Fees", "Personal Property Tax"), plain("Parking & Tolls"),
               plain("Car Payment")}),
        group("Bank Charges", expense,
              {plain("Service Charge"), plain("Interest Paid"), plain("ATM Fee"), plain("Late Fee")}),
        group("Bills & Utilities", expense,
              {plain("Electricity"), plain("Natural Gas"), plain("Water & Sewer"), plain("Internet"),
               plain("Mobile Phone"), plain("Trash & Recycling"), plain("Streaming & Cable")}),
        taxedGroup("Charity", expense, "Schedule A: Charitable Contributions",
                   {taxed("Cash Donations", "Schedule A: Cash Charity"),
                    taxed("Non-Cash Donations", "Schedule A: Non-Cash Charity")}),
        group("Childcare & Education", expense,
              {taxed("Daycare & Babysitting", "Form 2441: Dependent Care"),
               taxed("Tuition", "1098-T: Tuition"), plain("Books & Supplies"), plain("Activities & Sports")}),
        group("Clothing", expense, {plain("Apparel"), plain("Shoes"), plain("Dry Cleaning & Laundry")}),
        group("Dining & Entertainment", expense,
              {plain("Restaurants"), plain("Coffee Shops"), plain("Movies & Events"),
               plain("Hobbies & Games"), plain("Books & Media")}),
        group("Food", expense, {plain("Groceries"), plain("Household Supplies")}),
        group("Gifts", expense, {}),
        taxedGroup("Healthcare", expense, "Schedule A: Medical & Dental",
                   {taxed("Doctor & Clinic", "Schedule A: Medical"), taxed("Dental", "Schedule A: Dental"),
                    taxed("Vision", "Schedule A: Vision"),
                    taxed("Prescriptions", "Schedule A: Prescriptions"),
                    taxed("Hospital", "Schedule A: Hospital")}),
        group("Home & Housing", expense,
              {plain("Mortgage Payment"), taxed("Mortgage Interest", "1098: Mortgage Interest"),
               plain("Mortgage Insurance (PMI)"), plain("Rent"), plain("HOA & Condo Fees"),
               plain("Home Improvement"), plain("Maintenance & Repairs"), plain("Furnishings"),
               plain("Lawn & Garden")}),
        group("Insurance", expense,
              {plain("Auto Insurance"), taxed("Health Insurance", "Medical Insurance Premiums"),
               plain("Homeowners / Renters"), plain("Life Insurance"), plain("Umbrella & Other")}),
        group("Personal Care", expense,
              {plain("Hair & Salon"), plain("Fitness & Gym"), plain("Pharmacy & Toiletries")}),
        group("Pets", expense,
              {plain("Pet Food & Supplies"), plain("Veterinary"), plain("Grooming & Boarding")}),
        group("Shopping", expense,
              {plain("General Merchandise"), plain("Electronics & Tech"), plain("Books & Media")}),
        group("Subscriptions & Software", expense,
              {plain("Cloud & Apps"), plain("Memberships"), plain("News & Publications")}),
        taxedGroup("Taxes", expense, "Taxes Paid",
                   {taxed("Federal Income Tax", "W-2: Federal Tax Withheld"),
                    taxed("State Income Tax", "W-2: State Tax Withheld"),
                    taxed("Local Income Tax", "W-2: Local Tax Withheld"),
                    taxed("Medicare Tax", "W-2: Medicare Tax"),
                    taxed("Social Security Tax", "W-2: Social Security Tax"),
                    taxed("Property Tax", "Schedule A: Real Estate Taxes")}),
        group("Travel & Vacation", expense,
              {plain("Airfare"), plain("Lodging & Hotels"), plain("Car Rental & Transit"),
               plain("Vacation Dining")}),
        group("Miscellaneous", expense, {plain("Cash & ATM"), plain("Uncategorized")}),
    };
}

// The quotes keep a present but empty text, printed as a pair of quotes, apart from an absent one,
// printed as the bare word none.
void printOptional(const std::optional<QString>& text, std::ostream* os) {
    if (text)
        *os << '"' << text->toStdString() << '"';
    else
        *os << "none";
}

} // namespace

// Rows store this text, so changing either word would no longer match values already written.
// Whatever is not income comes out as expense, so a third kind would need its own branch here.
QString storedText(SeedKind kind) {
    return kind == SeedKind::income ? QStringLiteral("income") : QStringLiteral("expense");
}

const std::vector<SeedGroup>& standardGroups() {
    // A function-local static is initialised under a lock the language provides, so simultaneous
    // first callers wait for one build. The returned reference stays valid until static objects
    // are destroyed at program exit.
    static const std::vector<SeedGroup> groups = buildStandardGroups();
    return groups;
}

// Each parent is appended before its children, so a reader going from front to back has met every
// parent id before a row refers to it. Automobile is the fifth group, position 4, and gets sort
// order 40; its fourth subcategory, Parking & Tolls, gets 30. Sort orders therefore repeat between
// groups and only rank rows that share a parent.
std::vector<SeedCategory> makeSeedCategories() {
    std::vector<SeedCategory> result;
    std::int64_t groupPosition = 0;
    for (const SeedGroup& g : standardGroups()) {
        // The initialiser is positional and must follow the field order of SeedCategory. An empty
        // parent id marks a top-level row, and the false before the sort order is the hidden flag.
        SeedCategory parent{newRecordId(), g.name,        std::nullopt, g.kind,
                            g.taxRelated,  g.taxLineItem, false,        groupPosition * 10};
        // The id is copied before the row is moved into the result, because the moved-from row no
        // longer has a dependable id for the children to use.
        const QString parentId = parent.id;
        result.push_back(std::move(parent));
        // Restarts for each group, so first children always get 0. Gifts has no subcategories, so
        // the loop below adds nothing and the group yields just its parent row.
        std::int64_t subPosition = 0;
        for (const SeedSubcategory& sub : g.subcategories) {
            // The kind comes from the group, since a subcategory has none of its own, while the
            // tax flag and line come from the subcategory and are not inherited.
            result.push_back(SeedCategory{newRecordId(), sub.name, parentId, g.kind, sub.taxRelated,
                                          sub.taxLineItem, false, subPosition * 10});
            ++subPosition;
        }
        ++groupPosition;
    }
    return result;
}

// GoogleTest finds PrintTo through argument-dependent lookup, so these overloads have to stay in
// the namespace of their types. Flags print as 1 or 0 unless the stream is set to boolalpha.
void PrintTo(const SeedSubcategory& value, std::ostream* os) {
    *os << "SeedSubcategory{" << value.name.toStdString() << ", taxRelated=" << value.taxRelated << ", line=";
    printOptional(value.taxLineItem, os);
    *os << '}';
}

// Subcategories appear only as a count, so two groups that differ just inside that list print the
// same text although they compare unequal.
void PrintTo(const SeedGroup& value, std::ostream* os) {
    *os << "SeedGroup{" << value.name.toStdString() << ", " << storedText(value.kind).toStdString()
        << ", taxRelated=" << value.taxRelated << ", line=";
    printOptional(value.taxLineItem, os);
    *os << ", " << value.subcategories.size() << " subcategories}";
}

// The parent goes through printOptional, so a top-level row shows parent=none.
void PrintTo(const SeedCategory& value, std::ostream* os) {
    *os << "SeedCategory{" << value.id.toStdString() << ", " << value.name.toStdString() << ", parent=";
    printOptional(value.parentId, os);
    *os << ", " << storedText(value.kind).toStdString() << ", taxRelated=" << value.taxRelated << ", line=";
    printOptional(value.taxLineItem, os);
    *os << ", hidden=" << value.isHidden << ", sort=" << value.sortOrder << '}';
}

} // namespace ledra::DefaultCategories
