/* The version table; its row is written by each case. */
CREATE TABLE VERSAO (ANO INTEGER, VERSAO INTEGER, GERACAO VARCHAR(20));
