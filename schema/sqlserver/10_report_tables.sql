-- Report tables for SQL Server sites that lack them. Each is created only when missing, so
-- tables a site already keeps are left as they are. Batches end with a GO line.

IF OBJECT_ID(N'dbo.report', N'U') IS NULL
CREATE TABLE dbo.report (
    report_ref            int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    report_name           varchar(255) NULL,
    report_file_name_old  varchar(255) NULL,
    report_file_name_new  varchar(255) NULL,
    report_status         int NULL,
    asp_file_name_new     varchar(255) NULL
);
GO

IF OBJECT_ID(N'dbo.report_parameter_definition', N'U') IS NULL
CREATE TABLE dbo.report_parameter_definition (
    report_parameter_definition_ref  int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    report_ref                       int NULL,
    parameter_name                   varchar(255) NULL,
    parameter_pass_name              varchar(255) NULL,
    parameter_default_value          varchar(255) NULL,
    parameter_value_type             int NULL,
    parameter_order                  int NULL,
    parameter_prompt                 varchar(255) NULL
);
GO

IF OBJECT_ID(N'dbo.report_page_instance', N'U') IS NULL
CREATE TABLE dbo.report_page_instance (
    report_page_instance_ref  int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    report_ref                int NULL,
    page_name                 varchar(255) NULL,
    page_report_ref           int NULL,
    page_report_status        int NULL,
    context_user              varchar(255) NULL
);
GO

-- parameter_context_ref holds the user context text, not a key.
IF OBJECT_ID(N'dbo.report_parameter', N'U') IS NULL
CREATE TABLE dbo.report_parameter (
    report_parameter_ref    int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    parameter_name          varchar(255) NULL,
    parameter_value         varchar(255) NULL,
    parameter_prompt        varchar(255) NULL,
    parameter_user_defined  bit NULL,
    parameter_value_type    int NULL,
    parameter_context_ref   varchar(255) NULL
);
GO

-- A page holds at most one value per parameter definition: saving a page again points the
-- definition at the value row written last.
IF OBJECT_ID(N'dbo.report_page_instance_parameter', N'U') IS NULL
CREATE TABLE dbo.report_page_instance_parameter (
    report_page_instance_ref         int NOT NULL,
    report_parameter_definition_ref  int NOT NULL,
    report_parameter_ref             int NULL,
    user_context                     varchar(255) NULL,
    PRIMARY KEY (report_page_instance_ref, report_parameter_definition_ref)
);
GO

IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = N'ix_report_parameter_definition_report'
               AND object_id = OBJECT_ID(N'dbo.report_parameter_definition'))
CREATE INDEX ix_report_parameter_definition_report ON dbo.report_parameter_definition (report_ref);
GO

IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = N'ix_report_page_instance_report'
               AND object_id = OBJECT_ID(N'dbo.report_page_instance'))
CREATE INDEX ix_report_page_instance_report ON dbo.report_page_instance (report_ref);
GO

IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = N'ix_report_page_instance_parameter_value'
               AND object_id = OBJECT_ID(N'dbo.report_page_instance_parameter'))
CREATE INDEX ix_report_page_instance_parameter_value ON dbo.report_page_instance_parameter (report_parameter_ref);
GO
