#pragma once
// String files made by the tests: rows of a label and its text.

#include <string>

inline std::string StringRow(const std::string& label, const std::string& text) {
    return "<Row><Cell><Data>" + label + "</Data></Cell><Cell><Data>" + text +
           "</Data></Cell></Row>";
}

inline std::string StringSheet(const std::string& rows) {
    return "<Workbook><Table>" + rows + "</Table></Workbook>";
}
