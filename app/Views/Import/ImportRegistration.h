#pragma once

namespace quillfen {

class ScreenRegistry;
class SheetRegistry;

// The statement import sheet, which hands PDFs and photos on to the statement workbench.
void registerImportSheets(SheetRegistry& registry);
// Statements to Read.
void registerImportScreens(ScreenRegistry& registry);

} // namespace quillfen
