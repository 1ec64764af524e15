#pragma once
// The search frames the report wizard places: the beneficiary search of the
// entry screens and the finder of delivery files, handed to the wizard
// through the makers it offers.
void InstalaQuadrosRelatorios();
