# Creates one database file from SQL scripts and data files with isql (embedded,
# user SYSDBA). Run by the build as
#   cmake -DISQL=<isql-fb> -DSAIDA=<file.FDB> -DTRABALHO=<work folder>
#         -DSCRIPTS=<a.sql|b.sql> -DDADOS=<x.csv|y.csv> -P CriaBanco.cmake
# Data files: "|"-separated, first non-comment line = column names, "#" starts a
# comment line, the file name (without .csv) is the table, an empty field is NULL.
# The file is made under a temporary name and renamed only when every statement
# ran: a failed build leaves no database behind.
cmake_minimum_required(VERSION 3.25)

foreach(var ISQL SAIDA TRABALHO SCRIPTS)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "CriaBanco.cmake: ${var} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" scripts "${SCRIPTS}")
string(REPLACE "|" ";" dados "${DADOS}")
get_filename_component(nome "${SAIDA}" NAME)
set(temporario "${SAIDA}.tmp")
set(sql "${TRABALHO}/${nome}.sql")
set(log "${TRABALHO}/${nome}.log")

file(MAKE_DIRECTORY "${TRABALHO}")
# The engine's lock and temporary files in the work folder, not in the
# machine's shared /tmp/firebird: every embedded engine on the machine takes the
# start-up lock there, and one that holds it (a program stopped or hung in its
# start or end) would stop this isql, and so the build, with no word.
set(ENV{FIREBIRD_LOCK} "${TRABALHO}/motor-trava")
set(ENV{FIREBIRD_TMP} "${TRABALHO}/motor-tmp")
file(MAKE_DIRECTORY "${TRABALHO}/motor-trava" "${TRABALHO}/motor-tmp")
get_filename_component(pasta "${SAIDA}" DIRECTORY)
file(MAKE_DIRECTORY "${pasta}")
file(REMOVE "${SAIDA}" "${temporario}" "${sql}" "${log}")

# Quotes one value as an SQL literal (NULL when empty). The placeholders of ";"
# and brackets stay until the statement is no longer handled as a list.
function(literal valor saida)
  if(valor STREQUAL "")
    set(${saida} "NULL" PARENT_SCOPE)
  else()
    string(REPLACE "'" "''" valor "${valor}")
    set(${saida} "'${valor}'" PARENT_SCOPE)
  endif()
endfunction()

# Appends the INSERT statements of one data file to the script.
function(insere_dados arquivo)
  get_filename_component(tabela "${arquivo}" NAME_WE)
  string(TOUPPER "${tabela}" tabela)
  file(READ "${arquivo}" conteudo)
  # CMake lists split on ";" and treat brackets specially: protect both.
  string(REPLACE ";" "@PV@" conteudo "${conteudo}")
  string(REPLACE "[" "@AC@" conteudo "${conteudo}")
  string(REPLACE "]" "@FC@" conteudo "${conteudo}")
  string(REPLACE "\r" "" conteudo "${conteudo}")
  string(REPLACE "\n" ";" linhas "${conteudo}")
  set(colunas "")
  set(numero 0)
  set(texto "\n/* ${tabela} from ${arquivo} */\n")
  foreach(linha IN LISTS linhas)
    math(EXPR numero "${numero} + 1")
    string(STRIP "${linha}" limpa)
    if(limpa STREQUAL "" OR limpa MATCHES "^#")
      continue()
    endif()
    string(REPLACE "|" ";" campos "${linha}")
    list(LENGTH campos n)
    if(colunas STREQUAL "")
      set(colunas "${campos}")
      set(ncolunas ${n})
      list(JOIN colunas ", " lista_colunas)
      continue()
    endif()
    if(NOT n EQUAL ncolunas)
      message(FATAL_ERROR "${arquivo}:${numero}: ${n} fields, the header has ${ncolunas}")
    endif()
    set(valores "")
    math(EXPR ultimo "${n} - 1")
    foreach(i RANGE ${ultimo})
      list(GET campos ${i} campo)
      literal("${campo}" v)
      list(APPEND valores "${v}")
    endforeach()
    list(JOIN valores ", " lista_valores)
    string(REPLACE "@PV@" ";" lista_valores "${lista_valores}")
    string(REPLACE "@AC@" "[" lista_valores "${lista_valores}")
    string(REPLACE "@FC@" "]" lista_valores "${lista_valores}")
    string(APPEND texto "INSERT INTO ${tabela} (${lista_colunas}) VALUES (${lista_valores});\n")
  endforeach()
  if(colunas STREQUAL "")
    message(FATAL_ERROR "${arquivo}: no header line")
  endif()
  file(APPEND "${sql}" "${texto}")
endfunction()

file(WRITE "${sql}"
  "SET SQL DIALECT 3;\n"
  "SET NAMES UTF8;\n"
  "CREATE DATABASE '${temporario}' USER 'SYSDBA' PASSWORD 'plumtreed'\n"
  "  PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n")
foreach(script IN LISTS scripts)
  file(READ "${script}" conteudo)
  file(APPEND "${sql}" "\n/* ---- ${script} */\n${conteudo}\n")
endforeach()
foreach(arquivo IN LISTS dados)
  insere_dados("${arquivo}")
endforeach()
file(APPEND "${sql}" "\nCOMMIT;\n")

execute_process(
  COMMAND "${ISQL}" -q -b -m -ch UTF8 -user SYSDBA -i "${sql}"
  OUTPUT_VARIABLE saida
  ERROR_VARIABLE saida
  RESULT_VARIABLE rc)
file(WRITE "${log}" "${saida}")
# isql stops at the first failing statement (-b) and answers non-zero; the
# messages are looked at too, since a failure must never pass as success.
if(NOT rc EQUAL 0 OR saida MATCHES "SQLSTATE|Statement failed|[Ee]rror")
  file(REMOVE "${temporario}")
  message(FATAL_ERROR "Creating ${nome} failed (isql exit ${rc}), see ${log}:\n${saida}")
endif()
if(NOT EXISTS "${temporario}")
  message(FATAL_ERROR "Creating ${nome}: isql did not make ${temporario}")
endif()
file(RENAME "${temporario}" "${SAIDA}")
